#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidget.h"

/// Moves a widget from where it is when the move is set up.
class FMoveEffect final : public FTween<FWidget> {
public:
    using FTween::FTween;

    void moveTo(FPoint topLeft, const FTiming& timing);

private:
    void apply(FWidget& target, const FProgress& progress) override;

    FPoint m_from;
    FPoint m_to;
};
