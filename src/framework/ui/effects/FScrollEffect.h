#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidgetContainer.h"

/// Scrolls the content of a container.
class FScrollEffect final : public FTween<FWidgetContainer> {
public:
    using FTween::FTween;

    void scrollTo(FPoint offset, const FTiming& timing);

private:
    void apply(FWidgetContainer& target, const FProgress& progress) override;

    FPoint m_from;
    FPoint m_to;
};
