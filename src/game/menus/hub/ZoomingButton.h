#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// A button that grows, with whatever else is put in its container, while the pointer is over it.
class ZoomingButton : public FWidgetContainer {
public:
    /// The room on each side of the button, for its glow and its growth.
    static constexpr int k_margin = 16;

    struct Zoom {
        float factor;
        int growMs;
        int shrinkMs;
    };

    /// `rect` is the button's, in the parent's coordinates. Without `ownHover` it grows only when its owner runs
    /// `updateHover`.
    ZoomingButton(FHandle<FButtonSkin> skin, const FRect& rect, Zoom zoom, bool ownHover = true);

    FButton& button() const { return *m_button; }

    /// Grows while the pointer is over the button and shrinks back once it has left.
    void updateHover();
    /// Back to its own size at once, as though the pointer had never been over it.
    void resetHover();

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    Zoom m_zoom;
    bool m_ownHover;
    FHandle<FButton> m_button = makeChild<FButton>();
    FHandle<FZoomEffect> m_hoverZoom = makeUnpausableEffect<FZoomEffect>();
    bool m_hovered = false;
};
