#pragma once

#include "framework/ui/Widgets.h"

/// A label that shows each text in the first of its fonts that makes it fit.
class AutoFontLabel final : public FLabel {
public:
    /// The largest first. A text fits when it is narrower and lower than `maxSize`; if it never does, it gets the last.
    void setFonts(std::vector<FHandle<FFont>> fonts, FSize maxSize);
    /// While this is off, the font stays as it is.
    void setAutoAdjust(bool adjust) { m_autoAdjust = adjust; }

    /// Sets the text, then fits the font to it. A text set through the plain label, as loading the label from its
    /// bank does, keeps the font that the label has.
    void setText(FText text);
    void setText(std::wstring text) { setText(makeText(std::move(text))); }
    void adjustFont(const FText& text);

private:
    std::vector<FHandle<FFont>> m_fonts;
    FSize m_maxSize;
    bool m_autoAdjust = true;
};
