#include "game/pricing/kestrel/Game_KestrelScreen.h"

#include "framework/core/FRandom.h"

#include <cmath>

namespace {

constexpr int k_stageView = 0;
constexpr int k_boardView = 1;
constexpr FTiming k_quickView{400, EasingCurve::k_easeOut};
constexpr LineOptions k_lingering{.closeDelayMs = 2000};
constexpr int k_chaseStepMs = 400;
constexpr int k_pickAnimationMs = 500;
constexpr int k_disappointmentMs = 2500;
constexpr int k_musicFadeMs = 3000;

} // namespace

Game_KestrelScreen::Game_KestrelScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    for (std::size_t place = 0; place < k_places; ++place) {
        m_shownDigits[place]->setText(std::to_wstring(m_board.shownDigit(place)));
        m_trueDigits[place]->setText(std::to_wstring(m_board.trueDigit(place)));
        m_markerLights[place] = m_set->makeChild<BlinkingButton>(m_markerGlow);
        m_markerLights[place]->joinGroup(*m_nests[place]);
    }
    for (std::size_t target = 0; target < m_targets.size(); ++target) {
        m_targetLights[target] = m_set->makeChild<BlinkingButton>(m_targetGlow);
        m_targetLights[target]->joinGroup(*m_targets[target]);
    }
    m_featherFrames->ensureLoaded();
    m_pickAnimation->attachTo(*m_feathers, m_featherFrames);
}

KestrelBoard Game_KestrelScreen::dealBoard()
{
    fetchPrize(k_scriptPrize4, {.lowest = 2000, .highest = 9999, .gameType = k_screenKestrel});
    return {m_prizeProduct->roundedPrice(), service<FRandom>()};
}

void Game_KestrelScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, k_rules);
    chaseLights(0);
}

void Game_KestrelScreen::runPhase(KestrelPhase phase)
{
    switch (phase) {
    case k_rules: return say(m_rulesLine, k_toTheBoard, k_lingering);
    case k_toTheBoard: m_dialogueBox->clear(); return moveToView(k_boardView, k_ready, k_quickView);
    case k_ready: return awaitStart();
    case k_toTheStage: return moveToView(k_stageView, k_reveal, k_quickView);
    case k_reveal: return revealPrice();
    case k_finalJudgement: return judgeAtTheBell();
    case k_end:
        if (m_board.isWon())
            return winPrize(m_board.grade());
        setMood(k_moodLoseBig);
        return lose();
    }
}

void Game_KestrelScreen::chaseLights(std::size_t target)
{
    updateHints();
    m_targetLights[target]->holdStill();
    wait(k_chaseStepMs, [this, target] { chaseLights((target + 1) % m_targetLights.size()); });
}

void Game_KestrelScreen::awaitStart()
{
    cancelWait();
    updateHints();
    addHint(m_startHint, PopupSide::k_rightHanging, *m_start);
    setMood(k_moodThink);
    remark(m_readyLine);
    m_start->setVisible(true);
}

void Game_KestrelScreen::onStartClicked(FButton&)
{
    clearPopups();
    // Left of the board stands the contestant: the hint about the lower places hangs by their body, the one about the
    // upper places rises above their head to the top of the first place. The one about the nests hangs right of the
    // last nest, and the check's right of the check under the board, below the other.
    addHint(m_markerHint, PopupSide::k_rightHanging, *m_markerHintAnchor);
    addHint(m_submitHint, PopupSide::k_rightHanging, *m_submit);
    addHint(m_higherHint, PopupSide::k_leftRising, *m_higherHintAnchor);
    addHint(m_lowerHint, PopupSide::k_leftHanging, *m_targets[targetOf(0, Call::k_lower)]);
    playMusic(m_playMusic);
    remark(m_dragText);
    m_start->setVisible(false);
    m_submit->setVisible(true);
    m_running = true;
    updateHints();
}

void Game_KestrelScreen::onUpdate(int elapsedMs)
{
    GameScreen::onUpdate(elapsedMs);
    if (!m_running || getApplication().isPaused())
        return;
    m_clock.advance(elapsedMs);
    // The needle moves by whole degrees.
    m_needle->setRotation(std::trunc(m_clock.handAngle()));
    if (m_clock.isUp())
        onTimeUp();
}

// The outcome

void Game_KestrelScreen::onSubmitClicked(FButton&)
{
    if (!m_running)
        return;
    if (!m_board.judge()) {
        playLoseSound();
        remark(m_wrongLines);
        return setMoodFor(k_moodLoseSmall, k_disappointmentMs, k_moodThink);
    }
    stopPlay();
    celebrate();
    say(m_rightLine, k_toTheStage);
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
}

void Game_KestrelScreen::stopPlay()
{
    m_running = false;
    if (m_carried)
        endDrag();
    updateHints();
    clearPopups();
    m_submit->setVisible(false);
}

void Game_KestrelScreen::onTimeUp()
{
    playSound(m_timeUpSound);
    stopPlay();
    if (m_board.allPlaced())
        return say(m_timeUpLine, k_toTheStage);
    setAmount(L"{itemPrice}", m_prizeProduct->roundedPrice());
    say(m_unfinishedLine, k_end);
}

void Game_KestrelScreen::revealPrice()
{
    m_truePrice->setVisible(true);
    for (std::size_t place = 0; place < k_places; ++place)
        m_targetLights[targetOf(place, m_board.rightCall(place))]->holdStill();
    setAmount(L"{itemPrice}", m_prizeProduct->roundedPrice());
    say(m_priceText, m_clock.isUp() ? k_finalJudgement : k_end);
}

void Game_KestrelScreen::judgeAtTheBell()
{
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
    const bool won = m_board.judge();
    won ? celebrate() : commiserate();
    say(won ? m_lateWinLine : m_lostLine, k_end);
}

// The markers

void Game_KestrelScreen::onPointerDown(const FPointerEvent& event)
{
    GameScreen::onPointerDown(event);
    if (!m_running || m_carried || !event.isPrimary() || getApplication().isPaused())
        return;
    const FPoint position = m_set->mapFromAncestor(event.position);
    for (std::size_t place = 0; place < k_places; ++place)
        if (m_markers[place]->getRect().contains(position))
            return startDrag(place, position);
}

void Game_KestrelScreen::onPointerMove(const FPointerEvent& event)
{
    GameScreen::onPointerMove(event);
    if (m_carried)
        m_markers[*m_carried]->setCenter(m_set->mapFromAncestor(event.position));
}

void Game_KestrelScreen::onPointerUp(const FPointerEvent& event)
{
    GameScreen::onPointerUp(event);
    if (!m_carried || !event.isPrimary())
        return;
    playSound(m_dropSound);
    const FPoint position = m_set->mapFromAncestor(event.position);
    for (const Call call : {Call::k_higher, Call::k_lower}) {
        if (!m_targets[targetOf(*m_carried, call)]->getRect().contains(position))
            continue;
        m_board.setCall(*m_carried, call);
        getApplication().sound().playRandomSpeech(call == Call::k_higher ? m_higherVoices : m_lowerVoices);
        if (m_board.allPlaced()) {
            m_submit->setEnabled(true);
            remark(m_allPlacedText);
        }
    }
    endDrag();
    updateHints();
}

void Game_KestrelScreen::startDrag(std::size_t place, FPoint position)
{
    m_carried = place;
    m_feathers->setCenter(m_markers[place]->getCenter());
    m_feathers->setVisible(true);
    m_pickAnimation->play({.ms = k_pickAnimationMs});
    playSound(m_pickUpSound);
    m_markers[place]->bringToFront();
    m_markers[place]->setCenter(position);
    getApplication().changeCursor(CursorType::k_grab);
    updateHints();
}

void Game_KestrelScreen::endDrag()
{
    const std::size_t place = *std::exchange(m_carried, std::nullopt);
    const std::optional<Call> call = m_board.call(place);
    const FPoint perch = call ? m_perches[targetOf(place, *call)]->getCenter() : m_nests[place]->getCenter();
    m_markers[place]->setCenter(perch);
    m_markerLights[place]->image().setCenter(perch);
    getApplication().restoreDefaultCursor();
}

void Game_KestrelScreen::updateHints()
{
    for (std::size_t place = 0; place < k_places; ++place) {
        m_markerLights[place]->setBlinking(m_running && !m_carried);
        for (const Call call : {Call::k_higher, Call::k_lower})
            m_targetLights[targetOf(place, call)]->setBlinking(m_carried == place);
    }
}
