#include "engine/scene/AGAvatar.h"

#include "engine/AGEngine.h"
#include "engine/animation/AGSkin.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGModel.h"
#include "engine/scene/AGScene.h"
#include "framework/core/Hash.h"

AGAvatar::~AGAvatar()
{
    if (const FHandle<AGScene> scene = m_scene.lock())
        for (const FHandle<AGModel>& model : m_parts)
            if (model)
                scene->removeModel(model);
}

void AGAvatar::update(int elapsedMs)
{
    if (!m_active)
        return;
    const FHandle<AGScene> scene = m_scene.lock();
    for (const FHandle<AGModel>& model : m_parts)
        if (model) {
            model->setLocalMatrix(m_rootMatrix);
            model->setLight(scene ? scene->light() : nullptr);
        }
    if (m_skeleton) {
        animate(*m_skeleton, elapsedMs);
        m_skeleton->update(elapsedMs);
    }
}

void AGAvatar::setScene(const FHandle<AGScene>& scene)
{
    const FHandle<AGScene> previous = std::exchange(m_scene, scene).lock();
    if (previous == scene)
        return;
    for (const FHandle<AGModel>& model : m_parts) {
        if (model && previous)
            previous->removeModel(model);
        if (model && scene)
            scene->addModel(model);
    }
}

void AGAvatar::setSkeleton(FHandle<AGSkin> skeleton)
{
    m_skeleton = std::move(skeleton);
    for (const FHandle<AGModel>& model : m_parts)
        if (model)
            model->setSkeleton(m_skeleton);
}

void AGAvatar::attachPart(std::size_t slot, FHandle<AGModel> model)
{
    model->setSkeleton(m_skeleton);
    model->setVisible(m_active);
    removePart(slot);
    if (const FHandle<AGScene> scene = m_scene.lock())
        scene->addModel(model);
    m_parts[slot] = std::move(model);
}

void AGAvatar::loadPart(const std::string& name, std::size_t slot)
{
    attachPart(slot, engine().resources().get<AGModel>(name));
    hidePart(slot);
}

void AGAvatar::removePart(std::size_t slot)
{
    const FHandle<AGModel> model = std::exchange(m_parts.at(slot), {});
    if (const FHandle<AGScene> scene = m_scene.lock(); scene && model)
        scene->removeModel(model);
}

void AGAvatar::setActive(bool active)
{
    m_active = active;
    for (std::size_t slot = 0; slot < k_partCount; ++slot)
        setPartVisible(slot, active);
}

void AGAvatar::setPartVisible(std::size_t slot, bool visible)
{
    if (const FHandle<AGModel>& model = part(slot))
        model->setVisible(visible);
}

void AGAvatar::placeAtMarker(const FHandle<AGScene>& scene, std::string_view markerName)
{
    if (!scene->background())
        return;
    if (const FHandle<AGModel> marker = scene->background()->findModel(hashName(markerName)))
        m_rootMatrix = marker->localMatrix();
}
