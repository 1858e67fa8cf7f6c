#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// A column of wrapped lines that rolls up through the widget's rectangle. Only the lines in view are shown. Add the
/// lines before the list is on screen, since each is placed by the height of the one before.
class ScrollingTextList final : public FWidgetContainer {
public:
    /// Where a line stands across the list.
    enum class LineAlign { k_left, k_right, k_centre };

    /// The look of lines to come, numbered from 0 in the order added. The label itself is never shown.
    void addStyle(const FHandle<FLabel>& style) { m_styles.push_back(style); }
    /// The line takes the width, font, colour and alignments of the style numbered `style`, and stands where `align`
    /// puts it, moved `dx` to the right.
    void addLine(int style, FText text, LineAlign align = LineAlign::k_centre, int dx = 0);
    void addGap(int height) { m_nextLineTop += height; }
    int columnHeight() const { return m_nextLineTop; }

    /// One pass, from the first line just below the window until the last has left it; then `passed` runs on the
    /// game's thread. To roll again, roll from there.
    void roll(int milliseconds, FCallback passed = {});
    void stop() { m_scroll->stop(); }

    void update(FRenderer& renderer, int elapsedMs) override;
    /// Shown or hidden, the list takes all its lines with it, also those out of view until the lines are next
    /// settled.
    void doSetVisible(bool visible) override;
    /// Shows the lines that reach into the window and hides the others. A roll does it in every frame.
    void updateShownLines();

private:
    int lineLeft(LineAlign align, int lineWidth) const;

    std::vector<FHandle<FLabel>> m_styles;
    FHandle<FScrollEffect> m_scroll = makeEffect<FScrollEffect>(*this);
    int m_nextLineTop = 0;
};
