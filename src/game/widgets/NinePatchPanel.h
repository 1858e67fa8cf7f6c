#pragma once

#include "framework/ui/Widgets.h"

/// A frame of any size: its corners keep theirs, and its edges and its middle stretch. Every way of resizing a widget
/// works on it, effects included. The house frame is `m_commonFrameSkin` of the overlay screens.
class NinePatchPanel final : public FWidgetContainer {
public:
    /// Row by row, from the top left corner, whose size is that of all four.
    using Skin = std::array<FHandle<FPixmap>, 9>;

    NinePatchPanel(const Skin& skin, const FRect& rect);

    /// The way its owners resize it; the nine parts follow.
    void setFrameRect(const FRect& rect);

    /// These reach the nine parts.
    void doSetAlpha(int alpha) override;
    void doSetColor(FColor color) override;

private:
    void buildImages(const Skin& skin, const FRect& rect);
    void onResized() override;

    std::array<FHandle<FImage>, 9> m_parts;
    FSize m_cornerSize;
};
