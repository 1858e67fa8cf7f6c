#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

#include <span>

/// Marks something that the player can pick: a picture that blinks while it waits, and holds still under the pointer.
///
///     auto glow = m_board->makeChild<BlinkingButton>();
///     glow->copyPlacement(*m_cardGlow);
///     glow->setHitRect(m_card->getRect());
///     glow->button().setClickListener(queued(&MyScreen::pickCard));
///     glow->setBlinking(true);
///
/// The widget itself is a clear sheet over its parent, so that picture, companion and button change places as one.
/// Their rectangles are in the parent's coordinates; to move the picture, move `image()`.
class BlinkingButton final : public FWidgetContainer {
public:
    struct Style {
        /// It waits unseen instead of blinking.
        bool hiddenWhileWaiting = false;
        bool hiddenWhenStopped = false;
        bool frontWhenStopped = false;
    };

    /// Nothing is seen or can be pressed at first.
    explicit BlinkingButton(const FHandle<FPixmap>& picture = {}, FHandle<FSample> hoverSound = {});

    /// Pointing at one of them puts out the others.
    static void formGroup(std::span<const FHandle<BlinkingButton>> members);

    FImage& image() const { return *m_image; }
    /// Has no look. It takes the pointer once it has been given a rectangle.
    FButton& button() const { return *m_button; }

    void setStyle(const Style& style) { m_style = style; }
    void setHoverSound(FHandle<FSample> sound) { m_hoverSound = std::move(sound); }
    void setHoverListener(FCallback listener) { m_onHover = std::move(listener); }

    /// Takes the picture and the rectangle of an image, and goes behind it.
    void copyPlacement(FImage& model);
    /// Goes behind the leader, with the picture centred on it. Forwarding, the leader's area takes the place of the
    /// button's, as `followHoverOf` has it.
    void joinGroup(FWidget& leader, bool forward = false);
    /// The host's area takes the place of the button's.
    void followHoverOf(FWidget& host);
    /// What is shown in place of the picture while it holds still.
    void setCompanion(const FImage& model);
    void setHitRect(const FRect& rect);
    /// The button's rectangle while it is pointed at. The one it has now comes back when the pointer leaves.
    void setHighlightRect(const FRect& rect);

    /// Off, nothing is seen and the pointer changes nothing, not even to the hand. The button's own listeners are
    /// still called.
    void setBlinking(bool enabled);
    /// These two do nothing while it is off.
    void startBlinking();
    void stopBlinking();
    /// Does what `stopBlinking` does, even while it is off.
    void holdStill();
    bool isBlinking() const { return m_waiting; }

private:
    class Hotspot;

    void moveBehind(FWidget& sibling);
    void placeButton(const FRect& rect);
    void putOut();
    void onHover();
    void onLeave();

    FHandle<FImage> m_image;
    FHandle<FImage> m_companion = makeChild<FImage>();
    FHandle<FButton> m_button;
    FHandle<FFlashEffect> m_flash = makeEffect<FFlashEffect>(m_image);
    FHandle<FSample> m_hoverSound;
    FCallback m_onHover;
    std::vector<FWatched<BlinkingButton>> m_group{this};
    Style m_style;
    FRect m_hitRect;
    std::optional<FRect> m_highlightRect;
    FRect m_savedRect;
    /// What the button part was last given: a read of its own may come before the change has reached it.
    FRect m_buttonRect;
    bool m_hasCompanion = false;
    bool m_enabled = false;
    bool m_waiting = false;
};
