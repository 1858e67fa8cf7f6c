#pragma once

#include "framework/ui/effects/FSwingEffect.h"

/// Makes a widget blink: its alpha falls from 255 to a minimum and rises again. Finishing leaves it at 255.
class FFlashEffect final : public FSwingEffect {
public:
    using FSwingEffect::FSwingEffect;

    void flash(int minimumAlpha, const FSwing& beat);

private:
    static constexpr int k_opaque = 255;

    void swing(FWidget& target, double phase) override;
    void settle(FWidget& target) override { target.setAlpha(k_opaque); }

    int m_middleAlpha = k_opaque;
};
