#pragma once

#include "framework/core/FModule.h"
#include "framework/files/FFileModule.h"
#include "framework/scene/FSceneResourceCache.h"

/// Gives the context its 3D resource cache, which reads the context's files: `service<FSceneResourceCache>()`.
/// Each context starts with an empty one, and what it still holds goes with the module.
class FSceneModule final : public FModule {
public:
    explicit FSceneModule(const FFileModule& files = service<FFileModule>());

    FSceneResourceCache& cache() { return m_cache; }

private:
    FSceneResourceCache m_cache;
};
