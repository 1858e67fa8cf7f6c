#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidgetContainer.h"

/// Takes the pivot, offset, rotation, scale and depth of a container from those of one key container to those of
/// another, at an even pace. The keys are read at every step, so they may move meanwhile.
class FTransformEffect final : public FTween<FWidgetContainer> {
public:
    using FTween::FTween;

    /// The target takes the place of `from` at once.
    void morph(const FWatched<FWidgetContainer>& from, const FWatched<FWidgetContainer>& to, const FTiming& timing);

private:
    void apply(FWidgetContainer& target, const FProgress& progress) override;

    FWatched<FWidgetContainer> m_from;
    FWatched<FWidgetContainer> m_to;
};
