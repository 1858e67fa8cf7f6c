#include "framework/ui/effects/FScrollEffect.h"

void FScrollEffect::scrollTo(FPoint offset, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = getTarget() ? getTarget()->getContentOffset() : offset;
        m_to = offset;
        begin(timing);
    });
}

void FScrollEffect::apply(FWidgetContainer& target, const FProgress& progress)
{
    target.setContentOffset(progress.between(m_from, m_to));
}
