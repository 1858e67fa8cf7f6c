#pragma once

#include "framework/ui/effects/FStagedZoom.h"
#include "framework/ui/effects/FTimer.h"

/// Pops a widget in: from the size it was snapped to down to its own, out to 1.2, back to 1.1, where it stays. The
/// effect finishes half a second after that.
class FPopEffect final : public FStagedZoom {
public:
    explicit FPopEffect(const FWatched<FWidget>& target = {});

    /// These also set the stage unit back to its default.
    void setTarget(const FWatched<FWidget>& target);
    void setContainerTarget(const FWatched<FWidgetContainer>& container);
    FWidget* getTarget() const { return m_zoom.getTarget(); }

    /// The first zoom takes 60 ms for each unit, the second 30.
    void setStageUnit(int unit);
    /// Gives the target the size to start from.
    void snapTo(float factor);
    /// Told when the last zoom begins.
    void setSettleListener(const FCallback& listener);

private:
    static constexpr int k_defaultUnit = 5;

    void beginStage(int stage) override;
    void step(int elapsedMs) override;

    FTimer m_hold;
    FCallback m_onSettle;
    int m_unit = k_defaultUnit;
};
