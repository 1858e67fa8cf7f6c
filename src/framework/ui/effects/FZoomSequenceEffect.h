#pragma once

#include "framework/ui/effects/FStagedZoom.h"

/// The bump of a container that is pointed at: it swells to one factor and sinks back to another.
class FZoomSequenceEffect final : public FStagedZoom {
public:
    explicit FZoomSequenceEffect(const FWatched<FWidgetContainer>& target = {}) { setTarget(target); }

    void setTarget(const FWatched<FWidgetContainer>& target);
    void setFactors(float rest, float peak);

private:
    void beginStage(int stage) override;

    float m_rest = 1;
    float m_peak = 1;
};
