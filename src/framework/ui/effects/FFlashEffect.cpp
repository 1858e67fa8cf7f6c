#include "framework/ui/effects/FFlashEffect.h"

#include <cmath>

void FFlashEffect::flash(int minimumAlpha, const FSwing& beat)
{
    callOnOwnerThread([=, this] {
        m_middleAlpha = (minimumAlpha + k_opaque) / 2;
        if (FWidget* target = getTarget())
            settle(*target);
        begin(beat);
    });
}

void FFlashEffect::swing(FWidget& target, double phase)
{
    // From a minimum of 0 the swing reaches -1, which as a byte would be fully opaque.
    target.setAlpha(std::max(0, static_cast<int>(std::cos(phase) * (k_opaque - m_middleAlpha) + m_middleAlpha)));
}
