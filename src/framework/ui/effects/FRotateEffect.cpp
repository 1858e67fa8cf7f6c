#include "framework/ui/effects/FRotateEffect.h"

void FRotateEffect::rotateTo(float degrees, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = getTarget() ? getTarget()->getRotation() : degrees;
        m_to = degrees;
        begin(timing);
    });
}

void FRotateEffect::apply(FWidget& target, const FProgress& progress)
{
    target.setRotation(progress.linear().between(m_from, m_to));
}
