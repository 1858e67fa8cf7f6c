#include "framework/scene/FSceneRenderer.h"

#include "framework/graphics/FRenderer.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneResourceCache.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

/// Where a model drawn in front sorts: past anything that a camera sees.
constexpr float k_inFrontDepth = 150000;

} // namespace

FSceneRenderer::FSceneRenderer(FSceneResourceCache& cache, const platform::Clock& clock)
    : m_cache(cache), m_clock(clock), m_particleDescriptors(cache)
{
}

void FSceneRenderer::addModel(FSceneModel& model)
{
    m_cache.addReference(model);
    const std::scoped_lock lock(m_modelsLock);
    m_models.push_back(&model);
}

template <class Resource>
void FSceneRenderer::hold(std::vector<Resource*>& list, Resource& resource)
{
    m_cache.addReference(resource);
    list.push_back(&resource);
}

void FSceneRenderer::addCamera(FCamera& camera)
{
    hold(m_cameras, camera);
}

void FSceneRenderer::addPending(FSceneModel& model)
{
    hold(m_pending, model);
}

void FSceneRenderer::addLight(FLight& light)
{
    hold(m_lights, light);
}

void FSceneRenderer::addExtra(FSceneResource& resource)
{
    hold(m_extras, resource);
}

bool FSceneRenderer::addController(FPlayController& controller)
{
    if (m_controllerCount == k_controllerSlots)
        return false;
    m_controllers[m_controllerCount++] = &controller;
    return true;
}

void FSceneRenderer::setRoot(FSceneResource* root)
{
    if (root)
        m_cache.addReference(*root);
    if (m_root)
        m_cache.release(*m_root);
    m_root = root;
}

void FSceneRenderer::renderFrame(FRenderer& renderer, FRenderContext3D& context)
{
    const std::int64_t now = m_clock.now();
    context.m_elapsedMs = m_lastRender ? platform::millisecondsBetween(*m_lastRender, now) : 0;
    m_lastRender = now;
    context.m_frame = renderer.frameNumber();
    renderer.begin3D(context.m_viewport);
    renderScene(renderer, context);
    renderer.end3D();
    renderer.resetDeviceState();
}

void FSceneRenderer::renderScene(FRenderer& renderer, FRenderContext3D& context)
{
    const std::scoped_lock lock(m_modelsLock);
    context.m_camera = nullptr;
    if (!m_root || std::ranges::none_of(m_cameras, &FCamera::isActive)) {
        for (FSceneModel* model : m_pending)
            model->clearFlags(FSceneObject::k_busy);
        for (FSceneModel* model : m_models)
            model->clearFlags(FSceneObject::k_busy);
        return;
    }
    context.m_defaultMaterial = &m_defaultMaterial;
    preparePending(renderer);
    for (FSceneModel* model : m_models)
        model->clearSeenThisFrame();
    const auto elapsedMs = static_cast<std::uint32_t>(std::max(context.m_elapsedMs, 0));
    for (FPlayController* controller : std::span(m_controllers).first(m_controllerCount))
        controller->update(elapsedMs);

    const FCamera* applied = nullptr;
    for (FCamera* camera : m_cameras)
        if (camera->isActive()) {
            // Its projection takes the shape of the view that it draws into.
            FCamera::Viewport viewport = camera->viewport();
            if (!context.m_viewport.isEmpty()) {
                viewport.width = static_cast<float>(context.m_viewport.width());
                viewport.height = static_cast<float>(context.m_viewport.height());
                camera->setViewport(viewport);
            }
            // Another view may have moved it on in this frame already: it stands where that one left it, in the
            // shape of this view.
            if (camera->takeStep(context.m_frame))
                camera->update(elapsedMs);
            else
                camera->project();
            camera->apply(context);
            context.m_camera = camera;
            applied = camera;
        }

    dropModels();
    if (applied) {
        queueModels(renderer, context, *applied);
        m_sorter.sort();
        for (std::size_t i = 0; i < m_sorter.count(); ++i)
            renderer.drawSceneObject(*m_sorter.at(i));
    }
    context.m_frameValue = m_frameValue;
}

void FSceneRenderer::preparePending(FRenderer& renderer)
{
    std::erase_if(m_pending, [&](FSceneModel* model) {
        if (!model->isInScene()) {
            if ((model->flags() & FSceneObject::k_busy) || !model->isReady())
                return false;
            if (!(model->flags() & FSceneObject::k_prepared))
                renderer.prepareSceneObject(*model);
            model->setInScene(true);
        }
        m_cache.release(*model);
        return true;
    });
}

void FSceneRenderer::commitCacheReplacements()
{
    const std::scoped_lock lock(m_modelsLock);
    commitReplacementsLocked();
}

void FSceneRenderer::commitReplacementsLocked()
{
    std::vector<FSceneResource*> deleted;
    m_cache.commitReplacements(&deleted);
    std::erase_if(m_models, [&](FSceneModel* model) {
        return std::ranges::find(deleted, static_cast<FSceneResource*>(model)) != deleted.end();
    });
}

void FSceneRenderer::dropModels()
{
    commitReplacementsLocked();
    std::erase_if(m_models, [&](FSceneModel* model) {
        if (model->referenceCount() > 1)
            return false;
        m_cache.release(*model);
        return true;
    });
}

void FSceneRenderer::queueModels(FRenderer& renderer, FRenderContext3D& context, const FCamera& camera)
{
    m_sorter.reset(m_models.size());
    for (FSceneModel* model : m_models) {
        const std::uint32_t flags = model->flags();
        if ((flags & FSceneObject::k_busy) || !(flags & FSceneObject::k_visible) || !model->isReady())
            continue;
        // Made in one frame, drawn from the next.
        if (!(flags & FSceneObject::k_prepared)) {
            renderer.prepareSceneObject(*model);
            continue;
        }
        model->update(context);
        model->commit();
        // Along the line of sight of the view that the camera applied, wherever that puts it: on its path or on a bone.
        const float depth = transformPoint(model->position(), camera.view()).z;
        m_sorter.add(flags & FSceneObject::k_inFront ? k_inFrontDepth - depth : depth, model);
    }
}

void FSceneRenderer::clear()
{
    {
        const std::scoped_lock lock(m_modelsLock);
        commitReplacementsLocked();
        for (FSceneModel* model : m_models)
            m_cache.release(*model);
        m_models.clear();
    }
    setRoot(nullptr);
    for (std::vector<FSceneResource*> held :
         {std::vector<FSceneResource*>(m_cameras.begin(), m_cameras.end()),
          std::vector<FSceneResource*>(m_lights.begin(), m_lights.end()),
          std::vector<FSceneResource*>(m_pending.begin(), m_pending.end()), m_extras})
        for (FSceneResource* resource : held)
            m_cache.release(*resource);
    m_cameras.clear();
    m_lights.clear();
    m_pending.clear();
    m_extras.clear();
}
