#pragma once

#include "framework/ui/effects/FTween.h"
#include "game/widgets/NinePatchPanel.h"

/// Grows or shrinks a frame to a new rectangle in a moment, through the frame's own `setFrameRect`.
class PanelResizeEffect final : public FTween<NinePatchPanel> {
public:
    static constexpr int k_durationMs = 150;

    using FTween::FTween;

    /// From where the frame is now, at once.
    void resizeTo(const FRect& rect);

private:
    void apply(NinePatchPanel& frame, const FProgress& progress) override;

    FRect m_from;
    FRect m_to;
};
