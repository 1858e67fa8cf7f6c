#include "game/widgets/AutoFontLabel.h"

#include "game/model/GameLog.h"

void AutoFontLabel::setFonts(std::vector<FHandle<FFont>> fonts, FSize maxSize)
{
    m_fonts = std::move(fonts);
    m_maxSize = maxSize;
}

void AutoFontLabel::setText(FText text)
{
    FLabel::setText(text);
    adjustFont(text);
}

void AutoFontLabel::adjustFont(const FText& text)
{
    if (!m_autoAdjust)
        return;
    if (m_fonts.empty())
        return gameLog.write("WARNING: attempt to adjust font in AutoFontLabel without font set");
    if (m_maxSize.width == 0 || m_maxSize.height == 0)
        return gameLog.write("WARNING: attempt to adjust font without max size set");

    for (const auto& font : m_fonts) {
        const FSize size = font->measureText(textOf(text));
        if (size.width < m_maxSize.width && size.height < m_maxSize.height)
            return setFont(font);
    }
    setFont(m_fonts.back());
    gameLog.write("WARNING: the text does not fit the label even with the smallest font");
}
