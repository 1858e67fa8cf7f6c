#include "game/pricing/curlew/Game_CurlewScreen.h"

#include "game/model/products/ProductScript.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ImageButton.h"
#include "game/widgets/Timeline.h"

namespace {

constexpr int k_overview = 6;
constexpr int k_firstProductView = 1;
constexpr int k_phaseTimerMs = 5000;
constexpr FTiming k_priceTagTiming{1000, EasingCurve::k_linear};
constexpr int k_priceShownMs = 2000;
constexpr int k_winTicks = 8;
constexpr int k_clapWhileShortMs = 2750;

} // namespace

Game_CurlewScreen::Game_CurlewScreen() : m_phaseTimer(makeEffect<Timeline>(*this))
{
    lightArcade(m_lightRig);
    m_showPrizeIntro = false;
    makeArrows();
    m_browser.emplace(*this,
                      ProductBrowser::Controls{{m_previousArrow.get()}, {m_nextArrow.get()}, m_selectButton.get()},
                      ProductBrowser::Layout{
                          .count = k_curlewProducts,
                          .firstView = k_firstProductView,
                          .hints = {{m_browseHint, PopupSide::k_rightRising, m_hintAnchor.get()},
                                    {m_selectHint, PopupSide::k_leftRising, m_selectHintAnchor.get()}},
                          .hintsAtEnd = {{m_browseHint, PopupSide::k_leftRising, m_hintAnchorLast.get()},
                                         {m_selectHint, PopupSide::k_rightHanging, m_selectButton.get()}},
                          .changed = [this] { followBrowser(); },
                      });
    m_totalLabel->setText(formatShownCents(0));
}

CurlewBasket Game_CurlewScreen::stockShelf()
{
    const ProductRule canWin = scriptRule(k_scriptCurlew, k_lineItems);
    const ProductList products = fetchProducts(k_scriptCurlew, k_lineItems,
                                               {{.lowest = 0.5f,
                                                 .highest = 9.99f,
                                                 .category = k_categoryGrocery,
                                                 .gameType = k_screenCurlew,
                                                 .count = k_curlewProducts}},
                                               canWin);
    std::array<int, k_curlewProducts> cents{};
    for (std::size_t index = 0; index < k_curlewProducts; ++index) {
        m_productWidgets[index] = placeProduct(products[index], *m_productSlots[index]);
        m_productWidgets[index]->showProduct();
        cents[index] = products[index]->priceInCents();
    }
    return CurlewBasket(cents);
}

void Game_CurlewScreen::makeArrows()
{
    m_previousArrow = m_arrowLayer->makeChild<ImageButton>(m_previousButton, m_previousArrowImage,
                                                           ImageButton::Pictures::of(m_previousArrowLooks));
    m_nextArrow = m_arrowLayer->makeChild<ImageButton>(m_nextButton, m_nextArrowImage,
                                                       ImageButton::Pictures::of(m_nextArrowLooks));
}

void Game_CurlewScreen::startGame()
{
    setMood(k_moodClap);
    showAmountCounter(k_curlewPrize, m_prizeAmount->getCenter());
    say(m_openingLine, k_introLine);
    showTotal(0);
}

void Game_CurlewScreen::runPhase(CurlewPhase phase)
{
    switch (phase) {
    case k_introLine:
        setMood(k_moodIdle);
        hideAmountCounter();
        return say(m_rulesLine, k_scrollToProduct);
    case k_scrollToProduct:
        m_contestantPanel->slideAside(k_viewTiming);
        return m_browser->lookAt(m_current, k_showProduct);
    case k_showProduct: return presentProduct(m_productWidgets[m_current++], k_nextProduct);
    case k_nextProduct: return nextProduct();
    case k_choosePrompt: return choosePrompt();
    case k_choose: return openShelf();
    case k_showPrice: return showPrice();
    case k_movePrice: return movePrice();
    case k_addToTotal: return addToTotal();
    case k_judge: return judge();
    case k_sayTotal: return sayTotal();
    case k_showSubtotal: return showSubtotal();
    case k_gameOver: return fileResult();
    }
}

void Game_CurlewScreen::followBrowser()
{
    // The product that the pick would buy is ringed while the camera rests on it.
    const bool looking = m_browser->canPick();
    m_productFocus->setVisible(looking);
    if (looking)
        m_productFocus->setCenter(m_productSlots[m_browser->current()]->getCenter());
}

void Game_CurlewScreen::nextProduct()
{
    if (m_current < k_curlewProducts)
        return goTo(k_scrollToProduct);
    m_current = 0;
    m_browser->lookAt(0);
    goTo(k_choosePrompt);
}

/// The camera goes to the first product not bought while the host asks for a choice; the controls wake in the next
/// phase. The close views pass over where the contestant stands, so they step out of them and back for the overview.
void Game_CurlewScreen::choosePrompt()
{
    viewFirstFreeProduct();
    queuePhases({k_choose});
    say(m_choiceLine);
}

void Game_CurlewScreen::viewFirstFreeProduct()
{
    if (const std::optional<std::size_t> free = m_browser->firstFree()) {
        m_contestantPanel->slideAside(k_viewTiming);
        m_browser->lookAt(*free);
    }
}

void Game_CurlewScreen::openShelf()
{
    clearPopups();
    setMood(k_moodThink);
    m_arrowLayer->setVisible(true);
    m_selectButton->setVisible(true);
    showQuantityButtons(false);
    m_browser->open();
}

void Game_CurlewScreen::onSelectClicked(FButton&)
{
    if (!m_browser->isOpen())
        return;
    m_browser->close();
    m_current = m_browser->current();
    m_selectButton->setVisible(false);
    // The keys take the arrows' place on the counter's edge.
    m_arrowLayer->setVisible(false);
    m_browser->take(m_current);
    // Nothing is queued: the prompt's end finds the queue empty, unless a quantity comes first.
    say(m_quantityPrompt);
    clearPopups();
    addHint(m_quantityHint, PopupSide::k_rightRising, *m_quantityHintAnchor);
    showQuantityButtons(true);
}

void Game_CurlewScreen::onQuantityClicked(int index)
{
    if (!m_quantityButtons.at(static_cast<std::size_t>(index))->isEnabled())
        return;
    clearPopups();
    setMood(k_moodIdle);
    showQuantityButtons(false);
    m_arrowLayer->setVisible(false);
    m_quantity = index + 1;
    say(m_quantityChosenLine);
    queuePhases({k_showPrice});
}

void Game_CurlewScreen::showQuantityButtons(bool shown)
{
    for (const FHandle<FButton>& button : m_quantityButtons) {
        button->setVisible(shown);
        button->setEnabled(shown);
    }
}

void Game_CurlewScreen::showPrice()
{
    queuePhases({k_movePrice});
    m_priceLabel->setText(formatShownCents(m_basket.priceCents(m_current)));
    for (FWidget* part : {static_cast<FWidget*>(m_priceTag.get()), static_cast<FWidget*>(m_priceLabel.get())}) {
        part->setPosition(m_priceTagStart->getPosition());
        part->setVisible(true);
    }
    then()(); // queued: it runs once this handler has returned
}

/// The tag drops into view; the total follows when it has landed and been seen for a while.
void Game_CurlewScreen::movePrice()
{
    queuePhases({k_addToTotal});
    const Step both = afterAll(2, {});
    slide(m_priceTag, m_priceTagEnd->getPosition(), k_priceTagTiming, both);
    slide(m_priceLabel, m_priceTagEnd->getPosition(), k_priceTagTiming);
    wait(k_priceShownMs, both);
}

void Game_CurlewScreen::addToTotal()
{
    setMood(k_moodAnticipation);
    m_priceLabel->setVisible(false);
    m_priceTag->setVisible(false);
    // The price stays on the shelf under the product, for the rest of the shopping.
    m_shelfCovers[m_current]->setVisible(false);
    m_shelfPrices[m_current]->setText(formatShownCents(m_basket.priceCents(m_current)));
    m_shelfPrices[m_current]->setVisible(true);
    moveToView(k_overview);
    m_contestantPanel->slideHome(k_viewTiming);
    m_verdict = m_basket.buy({m_current, m_quantity});
    setCents(L"{value}", m_basket.subtotalCents());
    queuePhases({k_showSubtotal});
    say(m_boughtLines.at(static_cast<std::size_t>(m_quantity - 1)));
}

void Game_CurlewScreen::showSubtotal()
{
    showTotal(m_basket.subtotalCents());
    if (m_basket.boughtCount() > 1) {
        startPhaseTimer();
        queuePhases({k_sayTotal});
    }
    queuePhases({k_judge});
    nextPhase();
}

void Game_CurlewScreen::sayTotal()
{
    setCents(L"{value}", m_basket.totalCents());
    say(m_totalLine);
    showTotal(m_basket.totalCents());
    startPhaseTimer();
}

void Game_CurlewScreen::judge()
{
    switch (m_verdict) {
    case CurlewVerdict::k_won:
        setMood(k_moodWinBig);
        playWinTicks(k_winTicks);
        say(m_wonLine);
        m_winImage->setImage(m_winPicture);
        m_winImage->setVisible(true);
        m_won = true;
        m_cashWon = m_basket.winnings();
        queuePhases({k_gameOver});
        break;
    case CurlewVerdict::k_over:
        setMood(k_moodLoseBig);
        playLoseSound();
        say(m_overLine);
        showLoss();
        queuePhases({k_gameOver});
        break;
    case CurlewVerdict::k_goOn:
        setMoodFor(k_moodClap, k_clapWhileShortMs, k_moodIdle);
        say(m_goOnLine);
        m_current = m_browser->firstFree().value_or(0);
        queuePhases({k_choosePrompt});
        break;
    case CurlewVerdict::k_allBought:
        setMoodFor(k_moodClap, k_clapWhileShortMs, k_moodIdle);
        say(m_allBoughtLine);
        showLoss();
        queuePhases({k_gameOver});
        break;
    }
    startPhaseTimer();
}

void Game_CurlewScreen::showLoss()
{
    m_loseImage->setImage(m_losePicture);
    m_loseImage->setVisible(true);
}

void Game_CurlewScreen::fileResult()
{
    if (m_won) {
        getApplication().crowd().settleCrowd();
        return win();
    }
    playApplause();
    lose();
}

void Game_CurlewScreen::startPhaseTimer()
{
    m_phaseTimer->after(k_phaseTimerMs, [this] { nextPhase(); });
}

void Game_CurlewScreen::showTotal(int cents)
{
    m_totalLabel->setText(formatShownCents(cents));
}
