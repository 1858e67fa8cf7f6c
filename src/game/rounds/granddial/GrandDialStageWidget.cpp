#include "game/rounds/granddial/GrandDialStageWidget.h"

#include "engine/scene/AGBackground.h"
#include "engine/scene/AGModel.h"
#include "framework/core/Hash.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "platform/Clock.h"

#include <cmath>

namespace {

constexpr float k_flickSpeed = 10;

FMatrix4 turnAboutAxle(float angle)
{
    return quaternionToMatrix({std::sin(angle / 2), 0, 0, std::cos(angle / 2)});
}

} // namespace

GrandDialStageWidget::GrandDialStageWidget()
    : SceneWidget({.scene = "database/stage/granddial/granddial_stage.scn",
                   .cameras = {"database/stage/granddial/camera.cam", "database/stage/granddial/camera_closeup.cam"},
                   .directory = "database/stage/granddial/granddial_stage.dir"})
{
    getApplication().addPausableTimer(this);
}

void GrandDialStageWidget::loadScene()
{
    SceneWidget::loadScene();
    m_wheelModel = background()->findModel(hashName("database/stage/granddial/wheel.mdl")).get();
    FDebug::check(m_wheelModel, "The wheel's stage has no wheel");
    m_wheelBase = m_wheelModel->localMatrix();
    background()->controller().setSpeed(k_flickSpeed);
    background()->controller().setPlayMode(AGController::k_hold);
}

void GrandDialStageWidget::skipToStop()
{
    if (m_wheel.skipToStop())
        setCamera(k_cameraCloseUp);
}

void GrandDialStageWidget::resetWheel()
{
    m_wheel.reset();
    setCamera(k_cameraStudio);
}

void GrandDialStageWidget::update(FRenderer& renderer, int elapsedMs)
{
    // After a frame in which the game was not running, the wheel goes on from where it was, instead of jumping.
    if (!isLoaded() || elapsedMs > platform::k_stoppedGapMs)
        return;
    const WheelMotion::Events events = m_wheel.step(elapsedMs);
    FMatrix4 transform = turnAboutAxle(m_wheel.angle());
    multiplyAffineMatrix(transform, m_wheelBase);
    m_wheelModel->setLocalMatrix(transform);
    if (events.passedPeg)
        flickArrow();
    if (events.beganBraking)
        setCamera(k_cameraCloseUp);
    if (events.stopped)
        m_stopCallback();
    SceneWidget::update(renderer, elapsedMs);
}

void GrandDialStageWidget::flickArrow()
{
    getApplication().sound().playSoundEffect(m_pegSound);
    background()->controller().rewind();
    background()->controller().setPlayMode(AGController::k_once);
}
