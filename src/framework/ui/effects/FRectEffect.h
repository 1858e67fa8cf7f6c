#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidget.h"

/// Moves and resizes a widget, by its centre and its size.
class FRectEffect final : public FTween<FWidget> {
public:
    using FTween::FTween;

    void animateRect(const FRect& rect, const FTiming& timing);

    /// Its centre and its size each move from those of `from` to those of `to`.
    static FRect between(const FRect& from, const FRect& to, const FProgress& progress);

private:
    void apply(FWidget& target, const FProgress& progress) override;

    FRect m_from;
    FRect m_to;
};
