#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidget.h"

/// Turns an image about its centre, or a container about its pivot, always at an even pace.
class FRotateEffect final : public FTween<FWidget> {
public:
    using FTween::FTween;

    void rotateTo(float degrees, const FTiming& timing);

private:
    void apply(FWidget& target, const FProgress& progress) override;

    float m_from = 0;
    float m_to = 0;
};
