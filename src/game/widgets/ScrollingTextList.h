#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// A column of wrapped lines that rolls up through the widget's rectangle. Only the lines in view are shown. Add the
/// lines before the list is on screen, since each is placed by the height of the one before.
class ScrollingTextList final : public FWidgetContainer {
public:
    /// Where a line stands across the list.
    enum class LineAlign { k_left, k_right, k_centre };

    /// The line takes the style's width, font, colour and alignments, and stands where `align` puts it, moved
    /// `dx` to the right.
    void addLine(const FLabel& style, FText text, LineAlign align = LineAlign::k_centre, int dx = 0);
    void addGap(int height) { m_nextLineTop += height; }
    int columnHeight() const { return m_nextLineTop; }

    /// One pass, from the first line just below the window until the last has left it; then `passed` runs on the
    /// game's thread. To roll again, roll from there.
    void roll(int milliseconds, FCallback passed = {});
    void stop() { m_scroll->stop(); }

    void update(FRenderer& renderer, int elapsedMs) override;
    /// Shows the lines that reach into the window and hides the others. A roll does it in every frame.
    void updateShownLines();

private:
    int lineLeft(LineAlign align, int lineWidth) const;

    FHandle<FScrollEffect> m_scroll = makeEffect<FScrollEffect>(*this);
    int m_nextLineTop = 0;
};
