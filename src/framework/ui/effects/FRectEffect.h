#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidget.h"

/// Moves and resizes a widget, by its centre and its size.
class FRectEffect final : public FTween<FWidget> {
public:
    using FTween::FTween;

    void resizeTo(const FRect& rect, const FTiming& timing);

private:
    void apply(FWidget& target, const FProgress& progress) override;

    FRect m_from;
    FRect m_to;
};
