#pragma once

#include "framework/ui/effects/FSwingEffect.h"

#include <optional>

/// Makes a widget breathe about its centre, around the size it has when the pulse is set up.
class FPulseEffect final : public FSwingEffect {
public:
    using FSwingEffect::FSwingEffect;

    void pulse(int amplitudePercent, const FSwing& beat);

private:
    void swing(FWidget& target, double phase) override;
    void settle(FWidget& target) override { swing(target, 0); }

    std::optional<FRect> m_base;
    int m_amplitudePercent = 0;
};
