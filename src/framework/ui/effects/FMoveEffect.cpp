#include "framework/ui/effects/FMoveEffect.h"

void FMoveEffect::moveTo(FPoint topLeft, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = getTarget() ? getTarget()->getPosition() : topLeft;
        m_to = topLeft;
        begin(timing);
    });
}

void FMoveEffect::apply(FWidget& target, const FProgress& progress)
{
    target.setPosition(progress.between(m_from, m_to));
}
