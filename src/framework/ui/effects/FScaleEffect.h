#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidgetContainer.h"

/// Takes the scale of a container from one factor to another.
class FScaleEffect final : public FTween<FWidgetContainer> {
public:
    using FTween::FTween;

    void scale(float from, float to, const FTiming& timing);

private:
    void apply(FWidgetContainer& target, const FProgress& progress) override;

    float m_from = 1;
    float m_to = 1;
};
