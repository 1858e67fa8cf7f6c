#pragma once

#include "framework/ui/Widgets.h"

/// Joins a bare button and an image into one button that shows a picture for each state. It is for pictures that code
/// chooses; a button whose looks are known beforehand is simpler as a `drawnButton` of its bank. The arrows of the
/// games that go from product to product are every screen's `m_previousArrowLooks` and `m_nextArrowLooks`:
///
///     makeChild<ImageButton>(m_nextButton, m_nextArrowImage, ImageButton::Pictures::of(m_nextArrowLooks));
class ImageButton final : public FWidgetContainer {
public:
    struct Pictures {
        /// From a row of four looks, in the order normal, hover, pressed, disabled.
        static Pictures of(const std::array<FHandle<FPixmap>, 4>& looks)
        {
            return {looks[0], looks[1], looks[2], looks[3]};
        }

        FHandle<FPixmap> normal;
        FHandle<FPixmap> hover;
        FHandle<FPixmap> pressed;
        FHandle<FPixmap> disabled;
    };

    /// Takes the button's rectangle, and the two widgets out of their parents. The button keeps its listeners; the
    /// image keeps its own size, so that every picture fills the same box, and is centred on the button.
    ImageButton(FHandle<FButton> button, FHandle<FImage> image, const Pictures& pictures);

    FButton& button() const { return *m_button; }
    void setEnabled(bool enabled) { m_button->setEnabled(enabled); }

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    FHandle<FButton> m_button;
    FHandle<FImage> m_image;
    std::array<FHandle<FPixmap>, FButtonSkin::k_stateCount> m_pictures;
};
