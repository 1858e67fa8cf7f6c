#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidgetContainer.h"

/// Grows or shrinks a widget about its centre, always from the size it had when it became the target. Given a
/// container by `setContainerTarget`, it scales the content about the pivot instead.
class FZoomEffect final : public FTween<FWidget> {
public:
    explicit FZoomEffect(const FWatched<FWidget>& target = {});

    void setContainerTarget(const FWatched<FWidgetContainer>& container);
    /// The point to grow about, in place of the widget's centre.
    void setCenter(FPoint center);

    /// From the factor that the last zoom went to, or 1. A zoom that takes no time finishes within the call.
    void zoomTo(float factor, const FTiming& timing);
    void zoom(float from, float to, const FTiming& timing);

private:
    void apply(FWidget& target, const FProgress& progress) override;
    void doSetTarget(const FWatched<FWidget>& target) override;
    void doFinish() override;

    FWatched<FWidgetContainer> m_container;
    FSize m_baseSize;
    FPoint m_center;
    float m_from = 1;
    float m_to = 1;
};
