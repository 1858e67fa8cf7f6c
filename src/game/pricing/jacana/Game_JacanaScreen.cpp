#include "game/pricing/jacana/Game_JacanaScreen.h"

#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ImageButton.h"

namespace {

constexpr int k_wholeWall = 0;
constexpr int k_firstProductView = 1;
constexpr int k_wonTicks = 8;
constexpr FTiming k_scrollTiming{1500, EasingCurve::k_linear};
constexpr FTiming k_browseTiming{1000, EasingCurve::k_easeOut};
constexpr FTiming k_riseTiming{500, EasingCurve::k_linear};
constexpr int k_revealMs = 1500;

} // namespace

Game_JacanaScreen::Game_JacanaScreen()
{
    lightArcade(m_lightRig);
    makeArrows();
    makeGlows();
    std::vector<ImageButton*> previous;
    std::vector<ImageButton*> next;
    for (std::size_t product = 0; product < k_jacanaProducts; ++product) {
        previous.push_back(m_arrows[2 * product].get());
        next.push_back(m_arrows[2 * product + 1].get());
    }
    // Each panel is the pick of its own product, so the browser has no pick button.
    m_browser.emplace(*this, ProductBrowser::Controls{previous, next, nullptr},
                      ProductBrowser::Layout{
                          .count = k_jacanaProducts,
                          .firstView = k_firstProductView,
                          .move = k_browseTiming,
                          .hints = {{m_browseHint, PopupSide::k_rightHanging, m_hintAnchor.get()},
                                    {m_selectHint, PopupSide::k_leftRising, m_selectHintAnchor.get()}},
                          .hintsAtEnd = {{m_browseHint, PopupSide::k_leftHanging, m_hintAnchorLast.get()},
                                         {m_selectHint, PopupSide::k_leftRising, m_selectHintAnchorLast.get()}},
                          .changed = [this] { followBrowser(); },
                      });
    m_arrowLayer->setVisible(false);
}

JacanaGallery Game_JacanaScreen::hangProducts()
{
    const ProductQuery query{
        .lowest = k_jacanaLowest, .highest = k_jacanaHighest, .gameType = k_screenJacana, .count = k_jacanaProducts};
    m_items = fetchProducts(k_scriptJacana, k_lineItems, {query}, scriptRule(k_scriptJacana, k_lineItems));
    for (std::size_t product = 0; product < k_jacanaProducts; ++product) {
        m_productWidgets[product] = placeProduct(m_items[product], *m_productSlots[product]);
        m_priceLabels[product]->setText(L"");
    }
    return JacanaGallery::of(m_items);
}

void Game_JacanaScreen::makeArrows()
{
    for (std::size_t arrow = 0; arrow < m_arrows.size(); ++arrow) {
        const auto& looks = arrow % 2 == 0 ? m_previousArrowLooks : m_nextArrowLooks;
        m_arrows[arrow] = m_arrowLayer->makeChild<ImageButton>(m_arrowButtons[arrow], m_arrowImages[arrow],
                                                               ImageButton::Pictures::of(looks));
    }
}

void Game_JacanaScreen::makeGlows()
{
    for (std::size_t product = 0; product < k_jacanaProducts; ++product) {
        const FHandle<BlinkingButton>& glow = m_glows[product] =
            m_glowLayer->makeChild<BlinkingButton>(m_glowImage, m_hoverSound);
        glow->image().setRect(m_glowSpots[product]->getRect());
        glow->setHitRect(m_panels[product]->getRect());
        glow->button().setClickListener(then([this, product] { selectProduct(product); }));
        glow->setBlinking(false);
    }
    BlinkingButton::formGroup(m_glows);
}

void Game_JacanaScreen::showFrames(bool lit)
{
    for (std::size_t product = 0; product < k_jacanaProducts; ++product)
        m_frames[product]->setImage(lit ? m_litFrames[product] : m_normalFrames[product]);
}

void Game_JacanaScreen::startGame()
{
    showFrames(true);
    setMood(k_moodIdle);
    queuePhases({k_JAStart});
    say(m_openingLine);
}

void Game_JacanaScreen::runPhase(JacanaPhase phase)
{
    switch (phase) {
    case k_JAStart:
        for (int product = 0; product < static_cast<int>(k_jacanaProducts); ++product)
            queuePhases({k_JASayProductIntro, k_JAScrollToProduct, k_JAShowProduct});
        queuePhases({k_JAChooseProduct});
        return nextPhase();
    case k_JASayProductIntro: return say(m_productLines.at(m_current));
    case k_JAScrollToProduct: return moveToView(k_firstProductView + static_cast<int>(m_current), {}, k_scrollTiming);
    case k_JAShowProduct:
        setMood(k_moodClap);
        return presentProduct(m_productWidgets.at(m_current++), [this] {
            setMood(k_moodIdle);
            nextPhase();
        });
    case k_JAChooseProduct: return chooseProduct();
    case k_JASayPriceSelected: return sayPriceSelected();
    case k_JAScrollPricesInOrder:
        gameLog.write("k_JAScrollPricesInOrder");
        return moveToView(k_firstProductView + static_cast<int>(m_revealOrder.at(m_revealLine - 1)), {},
                          k_scrollTiming);
    case k_JARevealPricesInOrder: return revealNextPrice();
    case k_JASayPrizeReveal: gameLog.write("k_JASayPrizeReveal"); return say(m_revealLines.at(m_revealLine - 1));
    case k_JAWinOrLose: return winOrLose();
    }
}

void Game_JacanaScreen::chooseProduct()
{
    clearPopups();
    setMood(k_moodThink);
    showFrames(false);
    m_arrowLayer->setVisible(true);
    m_browser->open(0);
    // Nothing steps on from here until the contestant chooses.
    say(m_choicePrompt, nothing);
}

void Game_JacanaScreen::followBrowser()
{
    const std::optional<std::size_t> inView =
        m_browser && m_browser->isOpen() ? std::optional(m_browser->current()) : std::nullopt;
    if (inView == m_glowing)
        return;
    if (m_glowing)
        m_glows[*m_glowing]->setBlinking(false);
    m_glowing = inView;
    for (std::size_t arrow = 0; arrow < m_arrows.size(); ++arrow)
        m_arrows[arrow]->setVisible(inView == arrow / 2);
    if (inView) {
        m_glows[*inView]->setBlinking(true);
        m_glows[*inView]->startBlinking();
    }
}

/// Only the product in view can be chosen, and only once the camera has come to rest on it.
void Game_JacanaScreen::selectProduct(std::size_t product)
{
    if (!m_browser->isOpen() || m_browser->isMoving() || m_browser->current() != product)
        return;
    m_browser->close();
    clearPopups();
    setMood(k_moodIdle);
    m_selected = product;
    m_revealOrder = jacanaRevealOrder(product);
    m_arrowLayer->setVisible(false);
    m_frames[product]->setImage(m_litFrames[product]);
    goTo(k_JASayPriceSelected);
}

void Game_JacanaScreen::sayPriceSelected()
{
    gameLog.write("k_JASayPriceSelected");
    for (std::size_t reveal = 0; reveal < k_jacanaProducts; ++reveal)
        queuePhases({k_JAScrollPricesInOrder, k_JASayPrizeReveal, k_JARevealPricesInOrder});
    queuePhases({k_JAWinOrLose});
    say(m_choiceMadeLine);
}

/// The frame rises over its price plate; the game goes on once it has risen and the price has been seen a while.
void Game_JacanaScreen::revealNextPrice()
{
    gameLog.write("k_JARevealPricesInOrder");
    setMood(k_moodAnticipation);
    const std::size_t product = m_revealOrder.at(m_revealLine - 1);
    const Step both = afterAll(2, {});
    slide(m_panels[product], m_revealSpots[product]->getPosition(), k_riseTiming, both);
    wait(k_revealMs, both);
    m_priceLabels[product]->setText(formatAmount(m_gallery.dollars(product)));
    ++m_revealLine;
}

/// The result is filed at once, while the host says the verdict; the line's end then finds nothing left to do. The
/// camera draws back to the whole wall, so that the verdict is seen with all three prices.
void Game_JacanaScreen::winOrLose()
{
    gameLog.write("k_JAWinOrLose");
    moveToView(k_wholeWall);
    if (m_gallery.wins(m_selected)) {
        celebrate(k_wonTicks);
        say(m_wonLine);
        m_prizesWon.insert(m_prizesWon.end(), m_items.begin(), m_items.end());
        return win();
    }
    playApplause();
    setMood(k_moodLoseBig);
    say(m_lostLine);
    lose();
}
