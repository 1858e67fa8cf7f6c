#include "framework/ui/effects/FScaleEffect.h"

void FScaleEffect::scale(float from, float to, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = from;
        m_to = to;
        begin(timing);
    });
}

void FScaleEffect::apply(FWidgetContainer& target, const FProgress& progress)
{
    target.setScale(progress.between(m_from, m_to));
}
