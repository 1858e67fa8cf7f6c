#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/screen/FScreen.h"

/// Moves the camera of a screen to one of its views. It takes no notice of its speed.
class FViewEffect final : public FTween<FScreen> {
public:
    using FTween::FTween;

    /// An index that the screen does not have is a failure.
    void moveToView(int index, const FTiming& timing);

private:
    void apply(FScreen& target, const FProgress& progress) override;
    void step(int elapsedMs) override { pass(elapsedMs); }

    FView m_from;
    FView m_to;
};
