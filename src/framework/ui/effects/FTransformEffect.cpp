#include "framework/ui/effects/FTransformEffect.h"

void FTransformEffect::morph(const FWatched<FWidgetContainer>& from, const FWatched<FWidgetContainer>& to,
                             const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = from;
        m_to = to;
        if (FWidgetContainer* target = getTarget())
            apply(*target, {.elapsedMs = 0});
        begin(timing);
    });
}

void FTransformEffect::apply(FWidgetContainer& target, const FProgress& progress)
{
    if (!m_from || !m_to)
        return;
    const FProgress now = progress.linear();
    const FPointF fromScale = m_from->getOwnScale();
    const FPointF toScale = m_to->getOwnScale();
    target.setPivot(now.between(m_from->getPivot(), m_to->getPivot()));
    target.setContentOffset(now.between(m_from->getContentOffset(), m_to->getContentOffset()));
    target.setRotation(now.between(m_from->getRotation(), m_to->getRotation()));
    target.setScale({now.between(fromScale.x, toScale.x), now.between(fromScale.y, toScale.y)});
    target.setViewDepth(now.between(m_from->getViewDepth(), m_to->getViewDepth()));
}
