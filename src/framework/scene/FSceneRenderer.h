#pragma once

#include "framework/scene/FDepthSorter.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FParticleDescriptorSet.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
class Clock;
}
class FCamera;
class FLight;
class FPlayController;
class FRenderer;
class FSceneModel;
class FSceneResource;
class FSceneResourceCache;
struct FRenderContext3D;

/// Draws one 3D scene into its view: it keeps the scene's models and cameras, each with a reference of its own, times
/// the frames, moves and applies the active cameras, giving them the shape of the view, and has each visible model
/// prepared once and then, from the next frame on, updated and drawn in the order of its depth along the camera's line
/// of sight. A model that nobody else holds any more leaves the scene at the next render. Main thread only.
class FSceneRenderer {
public:
    FSceneRenderer(FSceneResourceCache& cache, const platform::Clock& clock);
    FSceneRenderer(const FSceneRenderer&) = delete;
    FSceneRenderer& operator=(const FSceneRenderer&) = delete;
    ~FSceneRenderer() { clear(); }

    /// Each adds a reference of the scene's own; the caller keeps its own.
    void addModel(FSceneModel& model);
    void addCamera(FCamera& camera);
    /// A model that is prepared at the first render at which it is ready, and is then in the scene: it is drawn as
    /// the scene's models are only once it is one of them too.
    void addPending(FSceneModel& model);
    /// Held for the scene and let go of with it; a model's own light is the one that it draws with.
    void addLight(FLight& light);
    /// Any other resource that the scene holds until it is cleared.
    void addExtra(FSceneResource& resource);
    /// Stepped by the time of each render, before the cameras; at most `k_controllerSlots`, and false past them.
    bool addController(FPlayController& controller);
    static constexpr std::size_t k_controllerSlots = 5;
    /// Handed to the render context at the end of each render; 0 unless it is set.
    std::int32_t getFrameValue() const { return m_frameValue; }
    void setFrameValue(std::int32_t value) { m_frameValue = value; }
    /// Without a root the scene draws nothing.
    void setRoot(FSceneResource* root);

    /// Times the frame, and renders the scene in the context's viewport, which the renderer's current context is.
    void renderFrame(FRenderer& renderer, FRenderContext3D& context);
    /// Renders the scene by the time that the context gives since the previous render, inside a 3D viewport that the
    /// caller has begun.
    void renderScene(FRenderer& renderer, FRenderContext3D& context);
    /// Completes the cache's queued replacements, and takes any model that that deleted off the list.
    void commitCacheReplacements();
    /// Lets go of everything in the scene.
    void clear();

    const std::vector<FSceneModel*>& models() const { return m_models; }
    const std::vector<FCamera*>& cameras() const { return m_cameras; }
    const std::vector<FSceneModel*>& pending() const { return m_pending; }
    FMaterialDescriptor& defaultMaterial() { return m_defaultMaterial; }
    /// The particle effects that an XML section describes, for emitters to draw with.
    FParticleDescriptorSet& particleDescriptors() { return m_particleDescriptors; }

private:
    /// With a reference of the scene's own.
    template <class Resource>
    void hold(std::vector<Resource*>& list, Resource& resource);
    /// Prepares the pending models that are ready, which then leave the list.
    void preparePending(FRenderer& renderer);
    /// `commitCacheReplacements` under the model list's lock, which the caller holds.
    void commitReplacementsLocked();
    /// Commits the cache's replacements, and lets go of the models that nobody else holds.
    void dropModels();
    /// Prepares, or updates and queues, every model that can be drawn.
    void queueModels(FRenderer& renderer, FRenderContext3D& context, const FCamera& camera);

    FSceneResourceCache& m_cache;
    const platform::Clock& m_clock;
    /// Guards the model list against the cache's replacements.
    std::mutex m_modelsLock;
    std::vector<FSceneModel*> m_models;
    std::vector<FCamera*> m_cameras;
    std::vector<FSceneModel*> m_pending;
    std::vector<FLight*> m_lights;
    std::vector<FSceneResource*> m_extras;
    std::array<FPlayController*, k_controllerSlots> m_controllers{};
    std::size_t m_controllerCount = 0;
    std::int32_t m_frameValue = 0;
    FSceneResource* m_root = nullptr;
    FMaterialDescriptor m_defaultMaterial;
    FParticleDescriptorSet m_particleDescriptors;
    FDepthSorter m_sorter;
    /// Of the previous render; none before the first.
    std::optional<std::int64_t> m_lastRender;
};
