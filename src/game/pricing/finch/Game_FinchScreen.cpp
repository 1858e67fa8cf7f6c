#include "game/pricing/finch/Game_FinchScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"

namespace {

constexpr int k_overallView = 0;
constexpr int k_firstItemView = 1;
constexpr FTiming k_tagTiming{1000};
constexpr FTiming k_dropTiming{333};
constexpr int k_topPrizeDelayMs = 2000;
constexpr int k_productLineMs = 750;
constexpr int k_lampMs = 100;
constexpr int k_beforePricingMs = 500;
constexpr int k_afterChoiceMs = 500;
constexpr int k_musicFadeMs = 5000;
constexpr int k_beforeOfferMs = 1500;
constexpr int k_afterMissMs = 1000;
constexpr int k_rightTickGapMs = 200;
constexpr int k_rightCheerMsPerStep = 2000;
constexpr int k_continueCheerMs = 2000;
constexpr int k_ladderBlinkMs = 200;
/// The amount of the rung at stake, light on its dark well; once won it takes its own dark colour, on the gold.
constexpr FColor k_atStakeColor = FColor::rgba(255, 241, 184);

} // namespace

Game_FinchScreen::Game_FinchScreen()
{
    m_emptyQueueNote = "Empty phase vector!";
    const ProductQuery groceries{
        .highest = 25, .category = k_categoryGrocery, .gameType = k_screenFinch, .count = k_finchProducts};
    const ProductRule pricedApart = scriptRule(k_scriptFinch, k_lineItems);
    m_items = fetchProducts(k_scriptFinch, k_lineItems, {groceries}, pricedApart);

    std::array<int, k_finchProducts> cents{};
    for (std::size_t item = 0; item < k_finchProducts; ++item) {
        cents[item] = m_items[item]->priceInCents();
        m_itemWidgets[item] = placeProduct(m_items[item], *m_productSlots[item]);
        m_priceLabels[item]->setText(formatShownCents(cents[item]));
        m_guessLabels[item]->setText(L"");
        m_tagHomes[item] = m_movers[item]->getPosition();
        m_guessHomes[item] = m_guessLabels[item]->getPosition();
    }
    FRandom& random = service<FRandom>();
    m_deal = dealFinch(cents, random);
    for (std::size_t button = 0; button < k_finchButtons; ++button) {
        m_priceButtons[button]->setCaption(makeText(formatShownCents(m_deal.cents[button])));
        m_priceGlows[button] = m_priceRow->makeChild<BlinkingButton>(m_priceGlow, m_hoverSound);
        m_priceGlows[button]->joinGroup(*m_priceButtons[button], true);
        // Each glow is a sheet over the whole row, so all of them lie behind the first button.
        m_priceGlows[button]->placeBehind(m_priceButtons[0].get());
    }
    BlinkingButton::formGroup(m_priceGlows);
    for (std::size_t step = 1; step <= k_finchProducts; ++step)
        m_ladderLabels[step - 1]->setText(formatAmount(finchLadder(step)));
    m_wonRungColor = m_ladderLabels[0]->getTextColor();
    setLadderVisible(false);

    m_lineAlternator = random.index(2);
    m_askLines.assign(m_middleItemLines.begin(), m_middleItemLines.end());
    lightArcade(m_lightRig);
}

void Game_FinchScreen::startGame()
{
    setMood(k_moodIdle);
    getApplication().setPlaceholder(L"{topAmount}", *ladderText(k_finchProducts));
    sayOpening(m_openingLine, {finchLadder(k_finchProducts), k_topPrizeDelayMs, m_topPrizeAmount->getCenter()},
               k_rules);
}

void Game_FinchScreen::runPhase(FinchPhase phase)
{
    switch (phase) {
    case k_rules: return explainRules();
    case k_firstView: return moveToView(k_firstItemView, [this] { queuePresentation(); });

    case k_productLine: {
        if (m_level == 0)
            remark(m_firstProductLines);
        else if (m_level + 1 == k_finchProducts)
            remark(m_lastProductLines);
        else
            remark(m_nextProductLines[std::exchange(m_lineAlternator, 1 - m_lineAlternator)]);
        return wait(k_productLineMs);
    }
    case k_lampOn:
        playSound(m_lampOnSound);
        m_lamps[m_level]->setImage(m_lampOn);
        return wait(k_lampMs);
    case k_lampOff:
        playSound(m_lampOffSound);
        m_lamps[m_level]->setImage(m_lampOff);
        return wait(k_lampMs);
    case k_tagOut:
        playSound(m_slideSound);
        return slide(m_movers[m_level], m_tagSpots[m_level]->getPosition(), k_tagTiming, {});
    case k_showItem: return presentProduct(m_itemWidgets[m_level]);
    case k_tagBack: playSound(m_slideSound); return slide(m_movers[m_level], m_tagHomes[m_level], k_tagTiming, {});
    case k_nextItem: return nextItem();
    case k_allShown: return moveToView(k_firstItemView, k_pricingIntro);
    case k_pricingIntro: return introducePricing();

    case k_ask: return askForPrice();
    case k_nextChoice:
        m_dialogueBox->clear();
        return moveToView(k_firstItemView + static_cast<int>(m_level), [this] { queuePricing(); });
    case k_toReveal:
        m_level = 0;
        moveToView(k_firstItemView, nothing, {0});
        return wait(k_afterChoiceMs, k_revealLine);

    case k_revealLine: return revealLine();
    case k_dropTag: return dropTag();
    case k_right: return payRightPrice();
    case k_wrong: return missPrice();
    case k_offer: return offerToStop();
    case k_lost:
        m_cashWon.push_back(0);
        m_resultData.push_back(0);
        return lose(finchGrade(0));
    case k_topView: return moveToView(k_overallView, k_top);
    case k_top:
        m_cashWon.push_back(finchLadder(k_finchProducts));
        m_resultData.push_back(1);
        return win(finchGrade(k_finchProducts));
    }
}

void Game_FinchScreen::explainRules()
{
    setMood(k_moodIdle);
    say(m_rulesLine, k_firstView);
}

void Game_FinchScreen::queuePresentation()
{
    queuePhases({k_productLine, k_lampOn, k_lampOff, k_tagOut, k_showItem, k_lampOn, k_lampOff, k_tagBack, k_nextItem});
    nextPhase();
}

void Game_FinchScreen::queuePricing()
{
    queuePhases({k_lampOn, k_lampOff, k_tagOut, k_ask});
    nextPhase();
}

void Game_FinchScreen::nextItem()
{
    if (++m_level < k_finchProducts)
        return moveToView(k_firstItemView + static_cast<int>(m_level), [this] { queuePresentation(); });
    wait(k_beforePricingMs, k_allShown);
}

void Game_FinchScreen::introducePricing()
{
    m_level = 0;
    say(m_pricingLine, [this] { queuePricing(); });
    m_itemWidgets[0]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
}

void Game_FinchScreen::askForPrice()
{
    setMood(k_moodAnticipation);
    if (m_level == 0) {
        remark(m_firstItemLines);
    } else if (m_level + 1 == k_finchProducts) {
        remark(m_lastItemLines);
    } else {
        // The two middle items are asked for in different words.
        const std::size_t line = service<FRandom>().index(m_askLines.size());
        remark(m_askLines[line]);
        m_askLines.erase(m_askLines.begin() + static_cast<std::ptrdiff_t>(line));
    }
    // The hint points at the last price still free, or the first when the others are gone.
    std::size_t anchor = 0;
    for (std::size_t button = 1; button < k_finchButtons; ++button)
        if (!m_used[button])
            anchor = button;
    addHint(m_priceHint, anchor >= 3 ? PopupSide::k_leftRising : PopupSide::k_rightRising, *m_priceHintSpots[anchor]);
    setMood(k_moodThink);
    m_choosing = true;
    setPriceButtonsActive(true);
}

void Game_FinchScreen::resetInputState()
{
    m_blink->clear();
    setPriceButtonsActive(false);
    PhasedGame::resetInputState();
}

void Game_FinchScreen::setPriceButtonsActive(bool active)
{
    for (std::size_t button = 0; button < k_finchButtons; ++button) {
        m_priceButtons[button]->setVisible(active);
        m_priceButtons[button]->setEnabled(active && !m_used[button]);
        m_priceGlows[button]->setBlinking(active && !m_used[button]);
    }
}

void Game_FinchScreen::choosePrice(std::size_t button)
{
    if (!std::exchange(m_choosing, false))
        return;
    playWinSound();
    m_used[button] = true;
    m_priceButtons[button]->setCaption(makeText(L""));
    clearPopups();
    m_guessLabels[m_level]->setText(formatShownCents(m_deal.cents[button]));
    m_answers[m_level] = m_deal.cents[button];
    setPriceButtonsActive(false);
    setMood(k_moodIdle);
    if (++m_level < k_finchProducts)
        return wait(k_afterChoiceMs, k_nextChoice);
    wait(k_afterChoiceMs, k_toReveal);
}

void Game_FinchScreen::revealLine()
{
    setMood(k_moodAnticipation);
    getApplication().setPlaceholder(L"{winAmount}", *ladderText(m_level + 1));
    say(m_revealLines[m_level], [this] {
        queuePhases({k_lampOn, k_lampOff, k_dropTag});
        nextPhase();
    });
    m_ladderLabels[m_level]->setColor(k_atStakeColor);
    showLadderStep(m_level, true);
}

/// The tag and the price on it drop a quarter of its height, and the true price shows above them.
void Game_FinchScreen::dropTag()
{
    playSound(m_slideSound);
    const FPoint drop{0, m_movers[m_level]->getHeight() / 4};
    m_priceLabels[m_level]->setVisible(true);
    slide(m_guessLabels[m_level], m_guessHomes[m_level] + drop, k_dropTiming);
    const bool right = isRightPrice(m_answers[m_level], m_items[m_level]->priceInCents());
    slide(m_movers[m_level], m_tagSpots[m_level]->getPosition() + drop, k_dropTiming, right ? k_right : k_wrong);
}

void Game_FinchScreen::payRightPrice()
{
    // The rung at stake is won: its ring gives way to the gold.
    m_ladderMarks[m_level]->setVisible(false);
    m_rungWins[m_level]->setVisible(true);
    m_ladderLabels[m_level]->setColor(m_wonRungColor);
    if (const int dollars = finchPayment(m_items[m_level]->priceInCents()); dollars > 0)
        payAtOnce(dollars);
    if (m_level + 1 == k_finchProducts) {
        celebrate();
        m_ladderLit = false;
        toggleLadderBlink();
        remark(m_topLine);
        return goTo(k_topView);
    }
    setMood(k_moodClap);
    getApplication().sound().playRepeatedEffect(1 << m_level, k_rightTickGapMs);
    getApplication().crowd().raiseCrowdForDuration(static_cast<int>(m_level) * k_rightCheerMsPerStep);
    remark(m_rightLines);
    wait(k_beforeOfferMs, k_offer);
}

void Game_FinchScreen::missPrice()
{
    showLadderStep(m_level, false);
    commiserate();
    remark(m_wrongLine);
    wait(k_afterMissMs, k_lost);
}

void Game_FinchScreen::offerToStop()
{
    setMood(k_moodThinkHard);
    getApplication().setPlaceholder(L"{winAmount}", *ladderText(m_level + 1));
    getApplication().setPlaceholder(L"{nextWinAmount}", *ladderText(m_level + 2));
    remark(m_offerLines[m_level]);
    // The buttons stand at the right edge: both bubbles open to their left, one above the other. The upper one rises
    // from the top of its button; the lower one rises from the middle of its own, as one hanging from its bottom
    // would reach into the host's line.
    const FWidget& stop = *m_offerAnchor1;
    const FWidget& goOn = *m_offerAnchor2;
    addHint(getApplication().expandPlaceholders(m_continueHint), PopupSide::k_leftRising,
            MessagePopup::Anchor(goOn.mapToScreen({goOn.getLeft(), goOn.getTop()})));
    addHint(getApplication().expandPlaceholders(m_stopHint), PopupSide::k_leftRising,
            MessagePopup::Anchor(stop.mapToScreen({stop.getLeft(), stop.getCenter().y})));
    m_offering = true;
    m_continueButton->setVisible(true);
    m_stopButton->setVisible(true);
}

void Game_FinchScreen::onStopClicked(FButton&)
{
    if (!std::exchange(m_offering, false))
        return;
    clearPopups();
    m_continueButton->setVisible(false);
    m_stopButton->setVisible(false);
    stop();
}

void Game_FinchScreen::onContinueClicked(FButton&)
{
    if (!std::exchange(m_offering, false))
        return;
    setMood(k_moodAnticipation);
    clearPopups();
    m_continueButton->setVisible(false);
    m_stopButton->setVisible(false);
    getApplication().crowd().raiseCrowdForDuration(k_continueCheerMs);
    ++m_level;
    moveToView(k_firstItemView + static_cast<int>(m_level), k_revealLine);
}

void Game_FinchScreen::stop()
{
    const std::size_t rightPrices = m_level + 1;
    setMood(k_moodWinSmall);
    getApplication().setPlaceholder(L"{winAmount}", *ladderText(rightPrices));
    remark(m_stopLines[m_level]);
    m_cashWon.push_back(finchLadder(rightPrices));
    m_resultData.push_back(0);
    win(finchGrade(rightPrices));
}

/// After the top prize, the whole ladder blinks for as long as the screen is up.
void Game_FinchScreen::toggleLadderBlink()
{
    m_ladderLit = !m_ladderLit;
    setLadderVisible(m_ladderLit);
    m_blink->after(k_ladderBlinkMs, [this] { toggleLadderBlink(); });
}

void Game_FinchScreen::setLadderVisible(bool visible)
{
    for (std::size_t step = 0; step < k_finchProducts; ++step)
        showLadderStep(step, visible);
}

void Game_FinchScreen::showLadderStep(std::size_t step, bool visible)
{
    m_ladderLabels[step]->setVisible(visible);
    m_ladderMarks[step]->setVisible(visible);
}
