#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// A column of wrapped lines that rolls up through the widget's rectangle, again and again. Only the lines in view are
/// shown. Add the lines before the list is on screen, since each is placed by the height of the one before.
class ScrollingTextList final : public FWidgetContainer {
public:
    /// The line takes the style's width, font, colour and alignment, and is centred in the list.
    void addLine(const FLabel& style, FText text);
    void addGap(int height) { m_nextLineTop += height; }
    int columnHeight() const { return m_nextLineTop; }

    /// Starts with the first line just below the window. One pass takes that long.
    void roll(int milliseconds);
    void stop() { m_scroll->stop(); }

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    void updateShownLines();

    FHandle<FScrollEffect> m_scroll = makeEffect<FScrollEffect>(*this);
    int m_nextLineTop = 0;
};
