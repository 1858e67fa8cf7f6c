#include "framework/ui/widgets/FRender3DWidget.h"

#include "framework/core/FContext.h"
#include "framework/graphics/FRenderer.h"

void FRender3DWidget::draw(FRenderer& renderer)
{
    platform::DrawingDevice* device = renderer.device();
    if (!device)
        return;
    m_context.m_viewport = screenRect();
    if (m_context.m_viewport.isEmpty())
        return;
    if (context().showStatistics)
        renderer.drawRectEdges(FColor::rgba(0, 255, 0), m_context.m_viewport);
    m_context.setDevice(*device);
    renderer.setContext3D(&m_context);
    m_scene.renderFrame(renderer, m_context);
    renderer.setContext3D<FRenderContext3D>(nullptr);
    // The 2D drawn after the scene lies over it.
    renderer.resetDepth();
}
