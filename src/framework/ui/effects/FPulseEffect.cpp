#include "framework/ui/effects/FPulseEffect.h"

#include <cmath>

void FPulseEffect::pulse(int amplitudePercent, const FSwing& beat)
{
    callOnOwnerThread([=, this] {
        m_amplitudePercent = amplitudePercent;
        if (const FWidget* target = getTarget())
            m_base = target->getRect();
        begin(beat);
    });
}

void FPulseEffect::swing(FWidget& target, double phase)
{
    if (!m_base)
        return;
    const double percent = std::sin(phase) * m_amplitudePercent + 100;
    const auto sized = [percent](int length) { return static_cast<int>(length * percent) / 100; };
    target.setRect(FRect::around(m_base->center(), {sized(m_base->width()), sized(m_base->height())}));
}
