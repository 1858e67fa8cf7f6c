#include "game/avatar/SceneWidget.h"

#include "engine/AGEngine.h"
#include "engine/EngineCalls.h"
#include "engine/resources/AGDirectory.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGScene.h"
#include "framework/graphics/FRenderer.h"
#include "game/avatar/Avatar.h"

namespace {

constexpr float k_nearPlane = 1;
constexpr float k_farPlane = 5000;

void restart(AGCamera& camera, AGController::PlayMode mode)
{
    camera.controller().rewind();
    camera.controller().setPlayMode(mode);
}

} // namespace

SceneWidget::SceneWidget(StageFiles files) : m_files(std::move(files)) {}

SceneWidget::~SceneWidget()
{
    if (m_front)
        m_front->m_back = nullptr;
    if (m_back)
        m_back->m_front = nullptr;
    for (FHandle<Avatar>& avatar : m_avatars)
        releaseOnOwnerThread(avatar);
    releaseOnOwnerThread(m_background);
    releaseOnOwnerThread(m_scene);
}

void SceneWidget::createScene()
{
    if (isLoaded())
        return;
    std::optional<AGDirectory> directory;
    if (!m_files.directory.empty())
        directory.emplace(engine().resources().basePath() + m_files.directory);

    loadCameras();
    m_scene = makeHandle<AGScene>();
    loadScene();
    setCamera(0);
}

void SceneWidget::loadCameras()
{
    m_cameras.clear();
    for (const std::string& file : m_files.cameras)
        m_cameras.push_back({engine().resources().load<AGCamera>(file)});
}

void SceneWidget::loadScene()
{
    m_background = makeHandle<AGBackground>();
    m_background->load(m_files.scene);
    m_background->showAll();
    m_scene->setBackground(m_background);
}

void SceneWidget::setCamera(std::size_t camera)
{
    const FHandle<AGCamera>& chosen = m_cameras.at(camera).camera;
    callEngineOnOwnerThread(chosen, restart, AGController::k_once);
    callEngineOnOwnerThread(m_scene, &AGScene::setCamera, chosen);
    m_currentCamera = camera;
}

void SceneWidget::stopCamera()
{
    callEngineOnOwnerThread(m_cameras.at(m_currentCamera).camera, restart, AGController::k_hold);
}

void SceneWidget::skipCameraToEnd()
{
    callEngineOnOwnerThread(m_cameras.at(m_currentCamera).camera, [](AGCamera& camera) {
        camera.controller().skipToEnd();
        camera.controller().setPlayMode(AGController::k_hold);
    });
}

void SceneWidget::setCameraSpeed(float speed)
{
    callEngineOnOwnerThread(m_cameras.at(m_currentCamera).camera,
                            [speed](AGCamera& camera) { camera.controller().setSpeed(speed); });
}

void SceneWidget::setCameraEndListener(std::size_t camera, FCallback listener)
{
    m_cameras.at(camera).onEnd = std::move(listener);
}

void SceneWidget::addAvatar(std::size_t slot, FHandle<Avatar> avatar)
{
    avatar->load();
    removeAvatar(slot);
    m_avatars.at(slot) = avatar;
    callEngineOnOwnerThread(m_scene, &AGScene::addAvatar, avatar);
    callEngineOnOwnerThread(std::move(avatar), &AGAvatar::show);
}

FHandle<Avatar> SceneWidget::createAvatar(std::size_t slot, const AvatarRecord& look)
{
    auto avatar = makeHandle<Avatar>(look);
    addAvatar(slot, avatar);
    return avatar;
}

void SceneWidget::removeAvatar(std::size_t slot)
{
    // Hidden too, since somebody else may still hold it.
    callEngineOnOwnerThread(std::exchange(m_avatars.at(slot), {}), &AGAvatar::hide);
}

void SceneWidget::placeAvatar(std::size_t slot, std::string_view marker)
{
    callEngineOnOwnerThread(avatar(slot), &AGAvatar::placeAtMarker, m_scene, marker);
}

void SceneWidget::setFrontStage(SceneWidget& front)
{
    m_front = &front;
    front.m_back = this;
}

void SceneWidget::update(FRenderer& renderer, int elapsedMs)
{
    if (!isLoaded() || !isVisible())
        return;
    // Looked at before the scene moves on, so that a camera set again is seen rewound even where its whole flight
    // then passes within this one update.
    watchCameraEnd();
    m_scene->update(elapsedMs);
    FWidgetContainer::update(renderer, elapsedMs);
}

void SceneWidget::watchCameraEnd()
{
    Camera& current = m_cameras[m_currentCamera];
    // A change of camera that is still in the queue has not rewound it yet.
    if (current.camera != m_scene->camera())
        return;
    const bool hasEnded = current.camera->controller().state() == AGController::k_ended;
    if (std::exchange(current.hasEnded, hasEnded) || !hasEnded)
        return;
    if (const FCallback listener = current.onEnd)
        listener();
}

void SceneWidget::draw(FRenderer& renderer)
{
    const bool isShown = m_back && m_back->m_frontShownAt == renderer.drawCount();
    if (isLoaded() && renderer.device() && !isShown && !isPutBack(renderer))
        drawScene(renderer);
    FWidgetContainer::draw(renderer);
}

bool SceneWidget::isPutBack(FRenderer& renderer) const
{
    // What the view behind drew of this one, before the 2D that came between, is in its copy.
    if (!m_back || m_back->m_frontShownAt == 0 || m_back->screenRect() != screenRect())
        return false;
    renderer.begin3D(screenRect());
    const bool isPutBack = m_back->m_scene->stillPicture().restoreFront(*renderer.device());
    renderer.end3D();
    return isPutBack;
}

void SceneWidget::drawScene(FRenderer& renderer)
{
    m_frontShownAt = 0;
    const FRect area = screenRect();
    if (area.width() <= 0 || area.height() <= 0)
        return;

    const auto aim = [&](AGCamera& camera) {
        camera.setViewport(area);
        camera.setProjection(static_cast<float>(area.width()), static_cast<float>(area.height()), k_nearPlane,
                             k_farPlane);
    };
    if (m_scene->camera())
        aim(*m_scene->camera());
    AGScene* front = nullptr;
    if (m_front && m_front->isLoaded() && m_front->isVisible() && m_front->m_scene->camera() &&
        m_front->screenRect() == area) {
        front = m_front->m_scene.get();
        aim(*front->camera());
    }
    renderer.begin3D(area);
    m_scene->draw(*renderer.device(), front);
    renderer.end3D();
    renderer.resetDeviceState();
    if (front && m_scene->stillPicture().showsFront())
        m_frontShownAt = renderer.drawCount();
}
