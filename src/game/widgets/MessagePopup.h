#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

class Bank068Binding;

/// Where a bubble stands beside what it points at, and whether it hangs down or rises from there.
enum class PopupSide { k_rightHanging, k_leftHanging, k_rightRising, k_leftRising };

enum class PopupInk { k_black, k_orange };

/// A speech bubble whose tail points at something on the screen. It is a child of the screen, is hidden until it is
/// shown, lets the pointer through, and pops up even while the game is paused.
class MessagePopup final : public FWidgetContainer {
public:
    /// What a bubble points at, in the screen's coordinates.
    struct Anchor {
        /// The widget as it stands now.
        Anchor(const FWidget& widget);
        explicit Anchor(FPoint center, int width = 0) : center(center), width(width) {}

        FPoint center;
        int width;
    };

    /// From a bubble's nearer end to the tip of its tail: a bubble that hangs from a point begins so far above it.
    static constexpr int k_tipInset = 28;

    /// `screen` lends the look. Placeholders are expanded. A bubble that would stick out of the screen is moved in.
    MessagePopup(const Bank068Binding& screen, const FText& text, PopupSide side, const Anchor& anchor,
                 PopupInk ink = PopupInk::k_black);

    void show(int delayMs = 0);
    void hide();

    PopupSide side() const { return m_side; }
    /// How far below its top the end of its tail stands: level with what it points at, unless that lies too near
    /// either end of the bubble.
    int tipHeight() const { return m_tipHeight; }

private:
    void place(PopupSide side, const Anchor& anchor, FSize size);
    void appear();

    FHandle<FSample> m_appearSound;
    FHandle<FTimer> m_delayTimer = makeUnpausableEffect<FTimer>();
    FHandle<FZoomEffect> m_zoom = makeUnpausableEffect<FZoomEffect>();
    FHandle<FFadeEffect> m_fade = makeUnpausableEffect<FFadeEffect>();
    PopupSide m_side;
    int m_tipHeight = k_tipInset;
    bool m_pending = false;
};
