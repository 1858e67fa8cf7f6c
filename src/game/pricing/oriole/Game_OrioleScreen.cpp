#include "game/pricing/oriole/Game_OrioleScreen.h"

#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ImageButton.h"

#include <algorithm>

namespace {

constexpr int k_moveMs = 250;
constexpr int k_allRightTicks = 20;
constexpr int k_stoppedMoveMs = 1250;
/// After the presentation, and before the result of a full check.
constexpr int k_pauseMs = 1000;
constexpr int k_evaluationMs = 3000;
constexpr int k_musicFadeMs = 3000;
constexpr float k_leverDownDegrees = -20;
constexpr FTiming k_leverDown{500, EasingCurve::k_easeOut};
constexpr FTiming k_leverUp{250, EasingCurve::k_easeIn};
constexpr int k_lastProduct = static_cast<int>(k_orioleProducts) - 1;
/// How far above the tags' cards the take-back hint ends, clear of the point of their roofs.
constexpr int k_overCards = 4;

void glowIf(BlinkingButton& glow, bool on)
{
    glow.setBlinking(on);
    if (on)
        glow.startBlinking();
}

} // namespace

Game_OrioleScreen::Game_OrioleScreen()
{
    lightArcade(m_lightRig);
    for (std::size_t product = 0; product < k_orioleProducts; ++product) {
        m_productWidgets[product] = placeProduct(m_items[product], *m_productSlots[product]);
        m_answerLabels[product]->setText(formatAmount(m_items[product]->priceInCents() / 100));
    }
    for (std::size_t tag = 0; tag < k_orioleProducts; ++tag)
        m_rackLabels[tag]->setText(tagPrice(tag));
    createImageButtons();
    makeGlows();
    m_lever->setPivot(m_leverPivot->getPosition());
    m_leverEffect->setTarget(m_lever);
    m_countDigit->setImage(m_countDigits[0]);
    showClock();
    gameLog.write("Loaded products");
}

ProductList Game_OrioleScreen::fetchOrioleProducts()
{
    const ProductQuery query{
        .lowest = k_orioleLowest, .highest = k_orioleHighest, .gameType = k_screenOriole, .count = k_orioleProducts};
    // The tags are judged by product, so two prices that show alike could look right and lose.
    return fetchProducts(k_scriptOriole, k_lineItems, {query}, scriptRule(k_scriptOriole, k_lineItems));
}

std::wstring Game_OrioleScreen::tagPrice(std::size_t tag) const
{
    return formatAmount(m_items.at(m_board.priceOn(tag))->priceInCents() / 100);
}

void Game_OrioleScreen::createImageButtons()
{
    m_previous = m_controls->makeChild<ImageButton>(m_previousButton, m_previousArrowImage,
                                                    ImageButton::Pictures::of(m_previousArrowLooks));
    m_next =
        m_controls->makeChild<ImageButton>(m_nextButton, m_nextArrowImage, ImageButton::Pictures::of(m_nextArrowLooks));
    m_previous->button().setClickListener(then(&Game_OrioleScreen::onPrevious));
    m_next->button().setClickListener(then(&Game_OrioleScreen::onNext));
    // Each step swaps the tags and the hints in view, and the player steps on as soon as the board is still.
    m_previous->button().setTakesEveryPress(true);
    m_next->button().setTakesEveryPress(true);
    m_previous->setVisible(false);
    m_next->setVisible(false);
}

void Game_OrioleScreen::makeGlows()
{
    const auto glowOver = [this](FWidgetContainer& layer, const FWidget& card) {
        const FHandle<BlinkingButton> glow = layer.makeChild<BlinkingButton>(m_tagGlow, m_hoverSound);
        const FRect rect = card.getRect();
        glow->image().setRect({rect.left - 12, rect.top - 6, rect.right + 12, rect.bottom + 12});
        glow->setHitRect(rect);
        glow->setBlinking(false);
        return glow;
    };
    for (std::size_t tag = 0; tag < k_orioleProducts; ++tag) {
        m_rackBlinkers[tag] = glowOver(*m_rackGlowLayer, *m_rackTags[tag]);
        m_rackBlinkers[tag]->button().setClickListener(then([this, tag] { onRackTagClicked(tag); }));
        m_slotBlinkers[tag] = glowOver(*m_slotGlowLayer, *m_slotCards[tag]);
        m_slotBlinkers[tag]->button().setClickListener(then([this, tag] { onSlotTagClicked(tag); }));
    }
    BlinkingButton::formGroup(m_rackBlinkers);
}

void Game_OrioleScreen::startGame()
{
    setMood(k_moodIdle);
    m_contestantPanel->addWidget(m_panelClock);
    say(m_welcomeLine, k_ORPhaseGreeting);
}

void Game_OrioleScreen::runPhase(OriolePhase phase)
{
    switch (phase) {
    case k_ORPhaseGreeting:
        m_currentProduct = -1;
        for (int product = 0; product < static_cast<int>(k_orioleProducts); ++product)
            queuePhases({moveTo(k_firstShowView + product), k_ORPhasePresentProduct});
        queuePhases(
            {k_ORPhaseWait, k_ORPhaseOverview, k_ORPhaseLine1, k_ORPhaseLine2, k_ORPhaseLine3, k_ORPhaseStartClock});
        return say(m_presentLine);
    case k_ORPhasePresentProduct:
        setMood(k_moodClap);
        return presentProduct(m_productWidgets.at(static_cast<std::size_t>(++m_currentProduct)), [this] {
            setMood(k_moodIdle);
            nextPhase();
        });
    case k_ORPhaseWait: return wait(k_pauseMs);
    case k_ORPhaseOverview:
        m_currentProduct = -1;
        moveToView(0, nothing, {0});
        return nextPhase();
    case k_ORPhaseLine1: return say(m_rulesLines[0]);
    case k_ORPhaseLine2: return say(m_rulesLines[1]);
    case k_ORPhaseLine3: return say(m_rulesLines[2]);
    case k_ORPhaseStartClock: return startClock();
    case k_ORPhasePlay: return offerTags();
    case k_ORPhaseLever: return pullLever();
    case k_ORPhaseEvaluate: evaluate(); return wait(k_evaluationMs);
    case k_ORPhaseResult: return showResult();
    case k_ORPhaseCheck: return check();
    case k_ORPhaseTimeUp:
        queuePhases({k_ORPhaseOverview, k_ORPhaseLever, k_ORPhaseEvaluate, k_ORPhaseLever, k_ORPhaseResult,
                     moveTo(k_firstShowView + k_lastProduct), k_ORPhaseFinish});
        return nextPhase();
    case k_ORPhaseFinish: return finish();
    case k_ORPhaseResume: m_mode = Mode::k_play; return nextPhase();
    }
}

PricingGameScreen::Step Game_OrioleScreen::moveTo(int view)
{
    return [this, view] {
        int ms = m_mode == Mode::k_stopped ? k_stoppedMoveMs : k_moveMs;
        if (std::exchange(m_halveNextMove, false))
            ms /= 2;
        const FTiming timing{ms, EasingCurve::k_easeOut};
        // The controls keep under the product in view, which the last views show further right.
        if (view >= k_firstPlayView)
            slide(m_controls, m_controlsAt.at(static_cast<std::size_t>(view - k_firstPlayView))->getPosition(), timing);
        moveToView(view, {}, timing);
    };
}

void Game_OrioleScreen::startClock()
{
    playMusic(m_playMusic);
    playSound(m_startSound);
    m_mode = Mode::k_play;
    m_rack->setVisible(true);
    m_currentProduct = 0;
    queuePhases({moveTo(k_firstPlayView), k_ORPhasePlay});
    nextPhase();
}

void Game_OrioleScreen::onUpdate(int elapsedMs)
{
    PhasedGame::onUpdate(elapsedMs);
    if (m_mode == Mode::k_play && !getApplication().isPaused())
        updateClock(elapsedMs);
}

void Game_OrioleScreen::updateClock(int elapsedMs)
{
    m_clock.advance(elapsedMs);
    showClock();
    if (m_clock.isUp())
        runOutOfTime();
}

void Game_OrioleScreen::showClock()
{
    const int shown = m_clock.countdown(k_orioleCountFrom);
    for (const auto& [tens, units] : {std::pair(m_stageTens, m_stageUnits), std::pair(m_panelTens, m_panelUnits)}) {
        tens->setImage(m_clockDigits.at(static_cast<std::size_t>(shown / 10)));
        units->setImage(m_clockDigits.at(static_cast<std::size_t>(shown % 10)));
    }
}

// Play

void Game_OrioleScreen::offerTags()
{
    setMood(k_moodThink);
    m_awaiting = true;
    refreshControls();
    addHints();
}

void Game_OrioleScreen::refreshControls()
{
    const bool browsing = m_mode == Mode::k_play && m_currentProduct >= 0;
    m_previous->setVisible(browsing && m_currentProduct > 0);
    m_next->setVisible(browsing && m_currentProduct < k_lastProduct);
    m_done->setVisible(browsing && m_board.allPlaced());
    m_previous->setEnabled(m_awaiting);
    m_next->setEnabled(m_awaiting);
    m_done->setEnabled(m_awaiting);
    for (std::size_t tag = 0; tag < k_orioleProducts; ++tag) {
        const bool onRack = m_mode == Mode::k_play && !m_board.isHung(tag);
        m_rackTags[tag]->setVisible(onRack);
        m_rackLabels[tag]->setVisible(onRack);
        glowIf(*m_rackBlinkers[tag], onRack && browsing && m_awaiting);
    }
    for (std::size_t product = 0; product < k_orioleProducts; ++product) {
        const std::optional<std::size_t> tag = m_board.tagOn(product);
        m_slotTags[product]->setVisible(tag.has_value());
        m_slotLabels[product]->setVisible(tag.has_value());
        if (tag)
            m_slotLabels[product]->setText(tagPrice(*tag));
        glowIf(*m_slotBlinkers[product],
               tag && browsing && m_awaiting && product == static_cast<std::size_t>(m_currentProduct));
    }
}

void Game_OrioleScreen::addHints()
{
    if (m_mode != Mode::k_play || m_currentProduct < 0)
        return;
    const bool tagged = m_board.tagOn(static_cast<std::size_t>(m_currentProduct)).has_value();
    const bool anyOnRack = !m_board.allPlaced();
    if (tagged) {
        // Beside the tag hang the neighbours' tags, and under it stand the controls: the bubble rises between the
        // products and the tags, its tail on the string of the tag in view, its foot above the cards. The camera
        // stands still here.
        const FRect card = m_slotCards[static_cast<std::size_t>(m_currentProduct)]->screenRect();
        addHint(m_takeBackHint, PopupSide::k_leftRising,
                MessagePopup::Anchor({card.center().x, card.top - k_overCards - MessagePopup::k_tipInset}));
    }
    if (anyOnRack)
        addHint(tagged ? m_swapHint : m_hangHint, PopupSide::k_rightRising, *m_rackHintAnchor);
    // The other hints hang beside their controls, level with their tops: the arrows' on their left, so that the next
    // arrow's hangs between the arrows, above the button.
    const auto beside = [](const FWidget& control, PopupSide side) {
        const FRect face = control.screenRect();
        const int x = side == PopupSide::k_rightHanging ? face.right : face.left;
        return MessagePopup::Anchor({x, face.top + MessagePopup::k_tipInset});
    };
    if (m_board.allPlaced()) {
        // The button stands under the arrows' hints, on the rack, which is empty by then. Under the first products
        // its hint opens to the right, under the next arrow; further on, the play views hold the end of the window,
        // and the button stands too far right for that.
        const bool roomOnTheRight = m_controlsAt.at(static_cast<std::size_t>(m_currentProduct))->getPosition().x == 0;
        const PopupSide side = roomOnTheRight ? PopupSide::k_rightHanging : PopupSide::k_leftHanging;
        addHint(m_doneHint, side, beside(*m_done, side));
    }
    if (m_currentProduct > 0)
        addHint(m_previousHint, PopupSide::k_leftHanging, beside(m_previous->button(), PopupSide::k_leftHanging));
    if (m_currentProduct < k_lastProduct)
        addHint(m_nextHint, PopupSide::k_leftHanging, beside(m_next->button(), PopupSide::k_leftHanging));
}

void Game_OrioleScreen::onPrevious()
{
    if (m_awaiting && m_currentProduct > 0)
        browseTo(m_currentProduct - 1);
}

void Game_OrioleScreen::onNext()
{
    if (m_awaiting && m_currentProduct >= 0 && m_currentProduct < k_lastProduct)
        browseTo(m_currentProduct + 1);
}

void Game_OrioleScreen::browseTo(int product)
{
    m_awaiting = false;
    m_currentProduct = product;
    clearPopups();
    refreshControls();
    queuePhases({moveTo(k_firstPlayView + product), k_ORPhasePlay});
    nextPhase();
}

/// The tag goes onto the product in view; one that hung there goes back to the rack first.
void Game_OrioleScreen::onRackTagClicked(std::size_t tag)
{
    if (!m_awaiting || m_currentProduct < 0 || m_board.isHung(tag))
        return;
    if (m_board.hang(tag, static_cast<std::size_t>(m_currentProduct)))
        playSound(m_pickUpSound);
    playSound(m_dropSound);
    checkAllPlaced();
}

void Game_OrioleScreen::onSlotTagClicked(std::size_t product)
{
    if (!m_awaiting || product != static_cast<std::size_t>(m_currentProduct) || !m_board.takeBack(product))
        return;
    playSound(m_pickUpSound);
    checkAllPlaced();
}

/// The line for a full window waits for nothing, so that pressing Done while it is said runs the check in full.
void Game_OrioleScreen::checkAllPlaced()
{
    clearPopups();
    refreshControls();
    addHints();
    if (m_board.allPlaced())
        remark(m_allPlacedLine);
}

void Game_OrioleScreen::onDone(FButton&)
{
    if (!m_awaiting || !m_board.allPlaced())
        return;
    m_awaiting = false;
    clearPopups();
    m_currentProduct = -1;
    refreshControls();
    m_halveNextMove = true;
    queuePhases({moveTo(0), k_ORPhaseLever, k_ORPhaseEvaluate, k_ORPhaseLever, k_ORPhaseCheck});
    nextPhase();
}

// The lever and the outcome

/// Down, the clock stands; up again, the game goes on.
void Game_OrioleScreen::pullLever()
{
    m_leverEffect->setCompletionListener(then());
    if (!m_leverDown) {
        m_mode = Mode::k_stopped;
        playSound(m_leverSound);
        m_leverEffect->rotateTo(k_leverDownDegrees, k_leverDown);
    } else {
        m_leverEffect->rotateTo(0, k_leverUp);
    }
    m_leverDown = !m_leverDown;
}

/// Only the tags that hang on their own product count, and only those products are won.
void Game_OrioleScreen::evaluate()
{
    const std::vector<std::size_t> right = m_board.rightProducts();
    m_rightCount = right.size();
    m_prizesWon.clear();
    m_winnings = 0;
    for (const std::size_t product : right) {
        m_prizesWon.push_back(m_items[product]);
        m_winnings += m_items[product]->priceInCents() / 100;
    }
    m_countDigit->setImage(m_countDigits.at(m_rightCount));
    setAmount(L"{winnings}", m_winnings);
    if (m_clock.isUp())
        return remark(m_lateLines.at(m_rightCount));
    // With all four tags hung, three right leaves the fourth on its own product too.
    remark(m_checkLines.at(m_rightCount == k_orioleProducts ? 3 : std::min<std::size_t>(m_rightCount, 2)));
    if (m_rightCount < k_orioleProducts) {
        setMood(k_moodLoseSmall);
        playLoseSound();
    }
}

void Game_OrioleScreen::showResult()
{
    for (std::size_t product = 0; product < k_orioleProducts; ++product) {
        m_answerTags[product]->setVisible(true);
        m_answerLabels[product]->setVisible(true);
    }
    m_truePricePlaque->setVisible(true);
    if (m_rightCount == k_orioleProducts) {
        celebrate(k_allRightTicks);
    } else if (m_rightCount > 0) {
        setMood(k_moodWinSmall);
        getApplication().crowd().raiseCrowdForDuration(static_cast<int>(m_rightCount) * 2000);
    } else {
        playApplause();
        setMood(k_moodLoseBig);
    }
    nextPhase();
}

/// All four right ends the game; otherwise play goes on at the first product, with the clock where it stood.
void Game_OrioleScreen::check()
{
    if (m_rightCount == k_orioleProducts) {
        m_resultData.push_back((k_orioleTimeMs - m_clock.remainingMs()) / 1000);
        stopGame();
        setMood(k_moodWinBig);
        getApplication().sound().fadeOutMusic(k_musicFadeMs);
        queuePhases({k_ORPhaseWait, k_ORPhaseResult, k_ORPhaseFinish});
        return nextPhase();
    }
    m_currentProduct = 0;
    queuePhases({k_ORPhaseResume, moveTo(k_firstPlayView), k_ORPhasePlay});
    nextPhase();
}

/// The time-out takes the sequence from whatever was under way: a move of the camera or a wait ends to nothing.
void Game_OrioleScreen::runOutOfTime()
{
    playSound(m_timeUpSound);
    stopGame();
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
    say(m_timeUpLine, k_ORPhaseTimeUp);
}

/// Left while it played: the clock stops, the lever goes back up at once and no tag glows.
void Game_OrioleScreen::resetInputState()
{
    stopAll();
    PhasedGame::resetInputState();
}

void Game_OrioleScreen::stopAll()
{
    m_mode = Mode::k_stopped;
    m_leverEffect->clearCompletionListeners();
    m_leverEffect->stop();
    m_lever->setRotation(0);
    m_leverDown = false;
    for (const auto* glows : {&m_rackBlinkers, &m_slotBlinkers})
        for (const FHandle<BlinkingButton>& glow : *glows)
            glow->setBlinking(false);
}

void Game_OrioleScreen::stopGame()
{
    setMood(k_moodIdle);
    clearPopups();
    clearPhases();
    cancelWait();
    moveToView(0, nothing, {0});
    m_currentProduct = -1;
    m_halveNextMove = false;
    m_mode = Mode::k_stopped;
    m_awaiting = false;
    refreshControls();
    m_rack->setVisible(false);
    for (std::size_t product = 0; product < k_orioleProducts; ++product) {
        m_answerTags[product]->setVisible(false);
        m_answerLabels[product]->setVisible(false);
    }
    m_truePricePlaque->setVisible(false);
}

void Game_OrioleScreen::finish()
{
    const Grade grade = orioleGrade(m_rightCount);
    if (grade == Grade::k_loss)
        return lose();
    win(grade);
}
