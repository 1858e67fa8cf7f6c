#pragma once

#include "framework/scene/FDepthSorter.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FParticleDescriptorSet.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
class Clock;
}
class FCamera;
class FRenderer;
class FSceneModel;
class FSceneResource;
class FSceneResourceCache;
struct FRenderContext3D;

/// Draws one 3D scene into its view: it keeps the scene's models and cameras, each with a reference of its own, times
/// the frames, moves and applies the active cameras, and has each visible model prepared once and then, from the next
/// frame on, updated and drawn in the order of its depth along the camera's line of sight. A model that
/// nobody else holds any more leaves the scene at the next render. Main thread only.
class FSceneRenderer {
public:
    FSceneRenderer(FSceneResourceCache& cache, const platform::Clock& clock);
    FSceneRenderer(const FSceneRenderer&) = delete;
    FSceneRenderer& operator=(const FSceneRenderer&) = delete;
    ~FSceneRenderer() { clear(); }

    /// Each adds a reference of the scene's own; the caller keeps its own.
    void addModel(FSceneModel& model);
    void addCamera(FCamera& camera);
    /// Without a root the scene draws nothing.
    void setRoot(FSceneResource* root);

    /// Times the frame, and renders the scene in the context's viewport, which the renderer's current context is.
    void renderFrame(FRenderer& renderer, FRenderContext3D& context);
    /// Lets go of everything in the scene.
    void clear();

    const std::vector<FSceneModel*>& models() const { return m_models; }
    const std::vector<FCamera*>& cameras() const { return m_cameras; }
    FMaterialDescriptor& defaultMaterial() { return m_defaultMaterial; }
    /// The particle effects that an XML section describes, for emitters to draw with.
    FParticleDescriptorSet& particleDescriptors() { return m_particleDescriptors; }

private:
    void renderScene(FRenderer& renderer, FRenderContext3D& context);
    /// Takes the models that the cache's commit deleted out of the list, and lets go of those that nobody else holds.
    void dropModels();
    /// Prepares, or updates and queues, every model that can be drawn.
    void queueModels(FRenderer& renderer, FRenderContext3D& context, const FCamera& camera);

    FSceneResourceCache& m_cache;
    const platform::Clock& m_clock;
    /// Guards the model list against the cache's replacements.
    std::mutex m_modelsLock;
    std::vector<FSceneModel*> m_models;
    std::vector<FCamera*> m_cameras;
    FSceneResource* m_root = nullptr;
    FMaterialDescriptor m_defaultMaterial;
    FParticleDescriptorSet m_particleDescriptors;
    FDepthSorter m_sorter;
    /// Of the previous render; none before the first.
    std::optional<std::int64_t> m_lastRender;
};
