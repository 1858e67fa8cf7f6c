#pragma once

#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneRenderer.h"
#include "framework/ui/widgets/FWidget.h"

/// A 3D view: a scene of models and cameras, drawn into the widget's rectangle on the screen with a render context of
/// its own, on the platform's time. It is made by code; no screen file names it.
class FRender3DWidget final : public FWidget {
public:
    FRender3DWidget(FSceneResourceCache& cache, const platform::Clock& clock) : m_scene(cache, clock) {}

    FSceneRenderer& scene() { return m_scene; }
    FRenderContext3D& renderContext() { return m_context; }

    /// The scene's effect is loaded at the first draw.
    void draw(FRenderer& renderer) override;

private:
    FRenderContext3D m_context;
    FSceneRenderer m_scene;
};
