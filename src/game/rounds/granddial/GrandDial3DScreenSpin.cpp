// One spin of the wheel: a human grabs, drags and lets go; a computer winds up and throws.

#include "framework/core/FRandom.h"
#include "framework/graphics/FGraphModule.h"
#include "game/model/GameLog.h"
#include "game/rounds/granddial/GrandDial3DScreen.h"
#include "game/rounds/granddial/GrandDialStageWidget.h"

namespace {

constexpr int k_computerWaitsMs = 750;
constexpr FTiming k_pulseTiming{1000};
constexpr float k_hushMsPerForce = 3000;

/// The pointer is held to this area while it drags, and can rest on any of its four edges.
bool touches(const FRect& area, FPoint point)
{
    return FRect{area.left, area.top, area.right + 1, area.bottom + 1}.contains(point);
}

} // namespace

void GrandDial3DScreen::startSpin()
{
    m_viewportScene3D->setCamera(GrandDialStageWidget::k_cameraStudio);
    setMood(k_moodIdle);
    if (isHumanTurn() && !m_rules.current().done)
        m_dialogueBox->sayRandomLine(m_turnLines, k_noWait);
    else
        m_dialogueBox->clear();
    isHumanTurn() ? offerWheel() : after(k_computerWaitsMs, &GrandDial3DScreen::windUp);
}

void GrandDial3DScreen::offerWheel()
{
    m_grip = Grip::k_offered;
    addPopup(m_dragHint, PopupSide::k_rightRising, *m_dragHintSpot);
    m_grabOffer->setVisible(true);
    m_grabHintFade->setCompletionListener([this] { pulseGrabHint(); });
    m_grabHintFade->fade(255, 0, k_pulseTiming);
}

void GrandDial3DScreen::pulseGrabHint()
{
    m_grabHintFade->fadeTo(m_grabHint->getAlpha() == 0 ? 255 : 0, k_pulseTiming);
}

void GrandDial3DScreen::onPointerDown(const FPointerEvent& event)
{
    GameScreen::onPointerDown(event);
    if (getApplication().isPaused())
        return;
    if (m_grip == Grip::k_thrown && !m_dialogueBox->isOverButton(event.position))
        cutSpinShort();
    else if ((m_grip == Grip::k_offered || m_grip == Grip::k_held) && isOnWheelHandle(event.position))
        grabWheel(event.position);
}

bool GrandDial3DScreen::isOnWheelHandle(FPoint point) const
{
    return touches(m_grabArea->getRect(), point);
}

void GrandDial3DScreen::onPointerMove(const FPointerEvent& event)
{
    GameScreen::onPointerMove(event);
    if (m_grip == Grip::k_held)
        m_viewportScene3D->wheel().drag(event.position.y - std::exchange(m_lastPointer, event.position).y);
}

void GrandDial3DScreen::onPointerUp(const FPointerEvent& event)
{
    GameScreen::onPointerUp(event);
    if (m_grip == Grip::k_held)
        releaseWheel();
}

void GrandDial3DScreen::onLeave()
{
    GameScreen::onLeave();
    if (m_grip == Grip::k_held)
        service<FGraphModule>().releaseCursorClip();
}

void GrandDial3DScreen::grabWheel(FPoint position)
{
    m_grip = Grip::k_held;
    m_lastPointer = position;
    m_grabOffer->setVisible(false);
    m_grabHintFade->clearCompletionListeners();
    getApplication().changeCursor(CursorType::k_grab);
    service<FGraphModule>().clipCursor(m_grabArea->getRect());
}

/// How hard the wheel was pulled makes no difference, so that nobody can aim it.
void GrandDial3DScreen::releaseWheel()
{
    getApplication().restoreDefaultCursor();
    service<FGraphModule>().releaseCursorClip();
    clearPopups();
    setMood(k_moodAnticipation);
    if (m_force < WheelMotion::k_fullForce) {
        m_force = getRandomForce(service<FRandom>());
        gameLog.write("m_force_rand: {}", m_force);
    } else {
        gameLog.write("m_force: {}", m_force);
    }
    hushCrowd();
    throwWheel();
}

/// The applause holds its breath, and builds again as the wheel runs down.
void GrandDial3DScreen::hushCrowd()
{
    getApplication().crowd().raiseCrowd({.durationMs = static_cast<int>(m_force * k_hushMsPerForce),
                                         .level = 0,
                                         .levelAfter = Crowd::k_cheeringLevel,
                                         .applauseOnly = true});
}

void GrandDial3DScreen::windUp()
{
    m_viewportScene3D->wheel().windUp(randomRange(1, 2));
    m_viewportScene3D->setStopCallback(queued([this] {
        m_force = getRandomForceAI(service<FRandom>());
        throwWheel();
    }));
}

void GrandDial3DScreen::throwWheel()
{
    m_grip = Grip::k_thrown;
    m_viewportScene3D->wheel().throwWith(m_force);
    m_viewportScene3D->setStopCallback(queued(&GrandDial3DScreen::onWheelStopped));
}

void GrandDial3DScreen::onWheelStopped()
{
    m_grip = Grip::k_locked;
    const int value = m_viewportScene3D->wheel().getCurrentScore();
    // The arrow itself never moves: it is always read straight out.
    gameLog.write("m_arrowRotationAngle: {}", 0);
    gameLog.write("m_arrowMoved: {}", 0);
    gameLog.write("m_viewportScene3D->getCurrentScore(): {}", value);
    scoreSpin(value);
}

void GrandDial3DScreen::cutSpinShort()
{
    m_viewportScene3D->skipToStop();
    m_grip = Grip::k_locked;
    if (m_rules.current().done && m_rules.stage() == GrandDialRules::Stage::k_turns)
        m_dialogueBox->sayRandomLine(m_cutShortLines, k_noWait);
}
