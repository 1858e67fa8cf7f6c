#include "game/pricing/egret/Game_EgretScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"

#include <cstdlib>

namespace {

constexpr int k_overview = 0;
constexpr int k_firstSlotView = 1;
constexpr int k_firstCardView = 5;
constexpr int k_boardView = 9;

constexpr int k_prizeDelayMs = 2000;
constexpr FTiming k_toBoard{3500, EasingCurve::k_easeOut};
constexpr FTiming k_toFirstCard{1500, EasingCurve::k_easeOut};
constexpr FTiming k_toCard{1000, EasingCurve::k_easeOut};
constexpr FTiming k_backToFirstCard{2250, EasingCurve::k_easeOut};
constexpr FTiming k_toSlot{1000, EasingCurve::k_easeOut};
constexpr FTiming k_cut{0};
constexpr FTiming k_cardSlide{750};
constexpr FTiming k_markerSlide{300};
constexpr FTiming k_tagRise{500};
constexpr int k_musicFadeMs = 4000;
constexpr int k_cheerLevel = 48;
constexpr int k_cheerPerSlotMs = 1000;

} // namespace

Game_EgretScreen::Game_EgretScreen() : m_grandPrize(drawEgretGrandPrize(service<FRandom>()))
{
    m_showPrizeIntro = false;
    m_prizeProduct = makeHandle<Product>(m_grandPrize, getApplication().numberFormat());

    const ProductRule differToTheCent = scriptRule(k_scriptEgret, k_lineItems);
    m_productsOnCards = fetchProducts(k_scriptEgret, k_lineItems,
                                      {{.lowest = 1,
                                        .highest = 25,
                                        .category = k_categoryGrocery,
                                        .gameType = k_screenEgret,
                                        .count = k_egretProducts}},
                                      differToTheCent);

    lightArcade(m_lightRig);
    m_cardTop = m_cards[0]->getTop();
    m_markerHome = m_slotMarker->getPosition();
    for (std::size_t product = 0; product < k_egretProducts; ++product)
        m_productWidgets[product] = placeProduct(m_productsOnCards[product], *m_productSpots[product]);

    m_arrows = {makeChild<ImageButton>(m_leftArrow, m_leftArrowImage, ImageButton::Pictures::of(m_previousArrowLooks)),
                makeChild<ImageButton>(m_rightArrow, m_rightArrowImage, ImageButton::Pictures::of(m_nextArrowLooks))};
    for (std::size_t side = 0; side < m_arrows.size(); ++side) {
        m_arrowGlows[side] = makeChild<BlinkingButton>(m_arrowGlow, m_hoverSound);
        m_arrowGlows[side]->joinGroup(*m_arrows[side], true);
        m_arrows[side]->setVisible(false);
    }

    m_browser.emplace(*this, ProductBrowser::Controls{{m_arrows[0].get()}, {m_arrows[1].get()}, m_pick.get()},
                      ProductBrowser::Layout{
                          .count = k_egretProducts,
                          .firstView = k_firstCardView,
                          .move = k_toCard,
                          .moveTimeByDistance = true,
                          .hints = {{m_browseHint, PopupSide::k_leftRising, m_arrows[0].get()},
                                    {m_pickHint, PopupSide::k_rightRising, m_pick.get()}},
                          .changed = [this] { followBrowser(); },
                      });
}

void Game_EgretScreen::startGame()
{
    setMood(k_moodIdle);
    setAmount(L"{grandPrize}", m_grandPrize);
    const auto prize = std::ranges::find(k_egretGrandPrizes, m_grandPrize) - k_egretGrandPrizes.begin();
    sayOpening(m_prizeLines[static_cast<std::size_t>(prize)],
               {m_grandPrize, k_prizeDelayMs, m_prizeAmount->getCenter()}, k_rules);
}

void Game_EgretScreen::runPhase(EgretPhase phase)
{
    switch (phase) {
    case k_rules: return explainRules();

    case k_approach:
        return moveToView(k_firstCardView + static_cast<int>(m_current), m_current == 0 ? k_opening : k_bringOn,
                          m_current == 0 ? k_toFirstCard : k_toCard);
    case k_opening: return say(m_openingLine, k_bringOn);
    case k_bringOn: return bringOnProduct();
    case k_present: return presentProduct(m_productWidgets[m_current], k_nextProduct);
    case k_nextProduct: return nextProduct();

    case k_ordering: return startOrdering();
    case k_placeLast: return placeLastProduct();
    case k_reveal: return startReveal();

    case k_revealSlot: return nextReveal();
    case k_slotLine: return say(m_slotLines[m_revealed], k_showPrice);
    case k_showPrice: return showPrice();
    case k_judge: return judgePrice();
    case k_endReveal: return endReveal();
    case k_putt: return setupPutting();
    }
}

void Game_EgretScreen::onUpdate(int elapsedMs)
{
    Game_EgretScreenBinding::onUpdate(elapsedMs);
    m_putting.update(elapsedMs);
}

void Game_EgretScreen::followBrowser()
{
    // The arrows glow while they lead somewhere, and a ring marks the card that can be picked.
    for (std::size_t side = 0; side < m_arrows.size(); ++side) {
        const bool live = m_browser->leads(side == 0 ? -1 : 1);
        if (m_arrowGlows[side]->isBlinking() != live)
            m_arrowGlows[side]->setBlinking(live);
    }
    const bool looking = m_browser->canPick();
    m_cardFocus->setVisible(looking);
    if (looking)
        m_cardFocus->setCenter(m_cards[m_browser->current()]->getCenter());
}

void Game_EgretScreen::onPointerDown(const FPointerEvent& event)
{
    m_putting.press(event);
    Game_EgretScreenBinding::onPointerDown(event);
}

// The four products

void Game_EgretScreen::explainRules()
{
    setMood(k_moodIdle);
    m_current = 0;
    const Step both = afterAll(2, k_approach);
    say(m_rulesLine, both);
    moveToView(k_boardView, both, k_toBoard);
}

void Game_EgretScreen::bringOnProduct()
{
    const Step both = afterAll(2, k_present);
    if (m_current == 0)
        say(service<FRandom>().pick(m_firstProductLines), both);
    else if (m_current + 1 < k_egretProducts)
        say(service<FRandom>().pick(m_nextProductLines), both);
    else
        say(service<FRandom>().pick(m_lastProductLines), both);
    liftCard(m_current, true, both);
}

void Game_EgretScreen::nextProduct()
{
    if (++m_current < k_egretProducts)
        return goTo(k_approach);
    m_productWidgets[0]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
    m_current = 0;
    moveToView(k_firstCardView, k_ordering, k_backToFirstCard);
}

void Game_EgretScreen::liftCard(std::size_t product, bool lifted, Step next)
{
    const FHandle<FWidgetContainer>& card = m_cards[product];
    playSound(m_slideSound);
    slide(card, {card->getLeft(), m_cardTop - (lifted ? m_cardLift->getHeight() : 0)}, k_cardSlide, std::move(next));
}

// The order

void Game_EgretScreen::startOrdering()
{
    setMood(k_moodThink);
    for (const FHandle<ImageButton>& arrow : m_arrows)
        arrow->setVisible(true);
    m_pick->setVisible(true);
    m_slotMarker->setVisible(true);
    m_picks = 0;
    m_browser->open(0);
    remark(m_orderingLine);
}

void Game_EgretScreen::onPickClicked(FButton&)
{
    const std::size_t product = m_browser->current();
    if (!m_browser->isOpen() || m_browser->isMoving() || m_browser->isTaken(product) || m_picks >= 3)
        return;
    m_browser->close();
    clearPopups();
    playSound(m_flipSound);
    placeInSlot(product);
    if (m_picks < 3) {
        remark(service<FRandom>().pick(m_pickLines));
        // From where it started, so that a pick made while it moves still takes it to the right slot.
        const FPoint pitch = m_orderSlots[m_picks]->getPosition() - m_orderSlots[0]->getPosition();
        slide(m_slotMarker, m_markerHome + pitch, k_markerSlide);
        liftCard(product, false);
        return m_browser->open(product);
    }

    // The last product goes into the last slot by itself.
    for (const FHandle<ImageButton>& arrow : m_arrows)
        arrow->setVisible(false);
    m_pick->setVisible(false);
    m_slotMarker->setVisible(false);
    m_current = *m_browser->firstFree();
    const Step both = afterAll(2, k_placeLast);
    say(m_lastLine, both);
    liftCard(product, false, [this, product, both] {
        setMood(k_moodIdle);
        const int distance = std::abs(static_cast<int>(m_current) - static_cast<int>(product));
        moveToView(k_firstCardView + static_cast<int>(m_current), both, {k_toCard.ms * distance, k_toCard.easing});
    });
}

void Game_EgretScreen::placeInSlot(std::size_t product)
{
    m_order[m_picks] = product;
    m_orderSlots[m_picks]->setImage(m_slotNumbers[product]);
    m_orderSlots[m_picks]->setVisible(true);
    m_browser->take(product);
    ++m_picks;
}

void Game_EgretScreen::placeLastProduct()
{
    placeInSlot(m_current);
    liftCard(m_current, false, k_reveal);
}

// The reveal

void Game_EgretScreen::startReveal()
{
    std::array<int, k_egretProducts> cents{};
    for (std::size_t slot = 0; slot < cents.size(); ++slot)
        cents[slot] = productInSlot(slot).priceInCents();
    m_outcome.emplace(cents);
    m_revealed = 0;
    const Step both = afterAll(2, k_revealSlot);
    moveToView(k_firstSlotView, both, k_cut);
    say(m_revealLine, both);
}

void Game_EgretScreen::nextReveal()
{
    if (m_revealed > 0)
        setMood(k_moodAnticipation);
    if (m_revealed == k_egretProducts)
        return goTo(k_endReveal);
    if (m_revealed == 0)
        return goTo(k_slotLine);
    moveToView(k_firstSlotView + static_cast<int>(m_revealed), k_slotLine, k_toSlot);
}

void Game_EgretScreen::showPrice()
{
    const FHandle<FWidgetContainer>& tag = m_priceTags[m_revealed];
    m_priceLabels[m_revealed]->setText(formatShownCents(productInSlot(m_revealed).priceInCents()));
    tag->setVisible(true);
    playSound(m_flipSound);
    slide(tag, tag->getPosition() - FPoint{0, m_tagLift->getHeight()}, k_tagRise, k_judge);
}

void Game_EgretScreen::judgePrice()
{
    const std::size_t slot = m_revealed;
    if (m_outcome->isPaid(slot)) {
        if (const int dollars = m_outcome->paid()[slot]; dollars > 0)
            payAtOnce(dollars);
        getApplication().crowd().raiseCrowd(
            {.durationMs = std::max(1, m_level) * k_cheerPerSlotMs, .level = k_cheerLevel});
        playWinSound();
        setMood(k_moodClap);
        ++m_level;
        ++m_revealed;
        if (slot == 0)
            return goTo(k_revealSlot);
        return say(m_inOrderLines[slot - 1], k_revealSlot);
    }
    playLoseSound();
    setMood(k_moodLoseSmall);
    m_revealed = k_egretProducts;
    say(m_outOfOrderLines[slot - 1], k_revealSlot);
}

void Game_EgretScreen::endReveal()
{
    if (m_level < static_cast<int>(k_egretProducts))
        return goTo(k_putt);
    setMood(k_moodThink);
    payAtOnce(m_outcome->bonus());
    showAmountCounter(m_outcome->bonus(), m_bonusAnchor->getCenter(), 1, then(k_putt));
}

void Game_EgretScreen::setupPutting()
{
    hideAmountCounter();
    moveToView(k_overview, nothing, k_cut);
    m_putting.start(m_level);
}

void Game_EgretScreen::fileResult()
{
    if (m_putting.isHoled())
        return fileOutcome(m_putting.holedAtPutt());
    fileOutcome(std::nullopt);
}

void Game_EgretScreen::fileOutcome(std::optional<int> holedWithPutt)
{
    // The products and the bonus are paid already: only the grand prize is filed.
    if (!holedWithPutt)
        return lose();
    m_resultData.push_back(*holedWithPutt == 1 ? 1 : 0);
    playWinSound();
    getApplication().crowd().settleCrowd();
    // Which putt it took is told by the figures, not by the grade.
    winPrize(Grade::k_neutral);
}
