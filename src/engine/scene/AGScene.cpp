#include "engine/scene/AGScene.h"

#include "engine/animation/AGSkin.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGModel.h"

namespace {

/// Drops those that have gone, and holds the rest: a copy, since an avatar's update may change the list.
template <class Object>
std::vector<FHandle<Object>> holdLiving(std::vector<FWeakHandle<Object>>& list)
{
    std::erase_if(list, [](const FWeakHandle<Object>& entry) { return entry.expired(); });
    std::vector<FHandle<Object>> living;
    living.reserve(list.size());
    for (const FWeakHandle<Object>& entry : list)
        if (FHandle<Object> object = entry.lock())
            living.push_back(std::move(object));
    return living;
}

std::pair<bool, float> drawingOrder(const FHandle<AGModel>& model)
{
    const float depth = model->modelView().translation().z;
    return {model->isTransparent(), model->isTransparent() ? -depth : depth};
}

/// That of the flat drawing of the screen, upwards from its bottom-left corner, with depths from -1 to 1.
FMatrix4 screenProjection()
{
    FMatrix4 projection;
    projection[0] = 2.0f / static_cast<float>(k_screenSize.width);
    projection[5] = 2.0f / static_cast<float>(k_screenSize.height);
    projection[10] = 0.5f;
    projection.setTranslation({-1, -1, 0.5f});
    return projection;
}

} // namespace

void AGScene::setBackground(FHandle<AGBackground> background)
{
    m_models.insert(m_models.end(), background->models().begin(), background->models().end());
    m_light = background->light();
    m_background = std::move(background);
}

void AGScene::setCamera(FHandle<AGCamera> camera)
{
    m_camera = std::move(camera);
    if (m_camera)
        m_camera->update(0);
}

void AGScene::addAvatar(const FHandle<AGAvatar>& avatar)
{
    // Else it would be animated more than once a frame.
    const auto isIt = [&](const FWeakHandle<AGAvatar>& entry) { return entry.lock() == avatar; };
    if (const FHandle<AGScene> previous = avatar->scene(); previous && previous.get() != this)
        std::erase_if(previous->m_avatars, isIt);
    if (std::ranges::none_of(m_avatars, isIt))
        m_avatars.push_back(avatar);
    avatar->setScene(shared_from_this());
}

void AGScene::removeModel(const FHandle<AGModel>& model)
{
    const auto entry = std::ranges::find(m_models, model, &FWeakHandle<AGModel>::lock);
    if (entry == m_models.end())
        return;
    std::swap(*entry, m_models.back());
    m_models.pop_back();
}

void AGScene::clear()
{
    m_camera.reset();
    m_light.reset();
    m_avatars.clear();
    m_models.clear();
}

void AGScene::update(int elapsedMs)
{
    const AGSkin::UpdatePass pass;
    if (m_background)
        m_background->controller().update(elapsedMs);
    if (m_camera)
        m_camera->update(elapsedMs);
    for (const FHandle<AGAvatar>& avatar : holdLiving(m_avatars))
        avatar->update(elapsedMs);

    const FMatrix4 view = m_camera ? m_camera->view() : FMatrix4();
    for (const FHandle<AGModel>& model : holdLiving(m_models))
        model->update(elapsedMs, view);
}

std::vector<FHandle<AGModel>> AGScene::modelsToDraw(platform::DrawingDevice& device)
{
    std::vector<FHandle<AGModel>> models = holdLiving(m_models);
    // A hidden model has its buffers made all the same, so that showing it later costs no more than any other frame.
    // A camera that looks straight down, or at itself, gives depths that cannot be sorted.
    std::erase_if(models, [&](const auto& model) {
        if (!model->isVisible()) {
            model->createDeviceObjects(device);
            return true;
        }
        return std::isnan(drawingOrder(model).second);
    });
    std::ranges::stable_sort(models, {}, drawingOrder);
    return models;
}

void AGScene::draw(platform::DrawingDevice& device, AGScene* front)
{
    if (!m_camera) {
        m_stillPicture.draw(device, modelsToDraw(device), screenProjection());
        return;
    }
    m_camera->apply(device);

    std::vector<FHandle<AGModel>> inFront;
    if (front && front->m_camera && front->m_camera->viewport() == m_camera->viewport() &&
        front->m_camera->projection().m == m_camera->projection().m)
        inFront = front->modelsToDraw(device);
    m_stillPicture.draw(device, modelsToDraw(device), m_camera->projection(), inFront);
}
