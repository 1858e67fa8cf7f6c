#include "game/widgets/PanelResizeEffect.h"

#include "framework/ui/effects/FRectEffect.h"

void PanelResizeEffect::resizeTo(const FRect& rect)
{
    callOnOwnerThread([=, this] {
        m_from = getTarget() ? getTarget()->getRect() : rect;
        m_to = rect;
        begin({k_durationMs});
    });
}

void PanelResizeEffect::apply(NinePatchPanel& frame, const FProgress& progress)
{
    frame.setFrameRect(FRectEffect::between(m_from, m_to, progress));
}
