#pragma once

#include "framework/ui/Widgets.h"

/// Joins a bare button and an image into one button that shows a picture for each state. It is for pictures that code
/// chooses; a button whose looks are known beforehand is simpler as a `drawnButton` of its bank.
class ImageButton final : public FWidgetContainer {
public:
    struct Pictures {
        FHandle<FPixmap> normal;
        FHandle<FPixmap> hover;
        FHandle<FPixmap> pressed;
        FHandle<FPixmap> disabled;
    };

    /// Takes the button's rectangle, and the two widgets out of their parents. The button keeps its listeners.
    ImageButton(FHandle<FButton> button, FHandle<FImage> image, const Pictures& pictures);

    FButton& button() const { return *m_button; }
    void setEnabled(bool enabled) { m_button->setEnabled(enabled); }

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    FHandle<FButton> m_button;
    FHandle<FImage> m_image;
    std::array<FHandle<FPixmap>, FButtonSkin::k_stateCount> m_pictures;
};
