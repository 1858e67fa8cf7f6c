#pragma once

#include "framework/media/FFont.h"

/// Walks through a text one glyph at a time, and acts on its escapes:
///
///     \c2\    goes on in colour 2; a number that names no colour changes nothing
///     \s1\    a special glyph, and \i1\ an icon: no font has any, so both are failures
///     \x      the character x, a backslash included
class GlyphScanner final {
public:
    struct Result {
        int charIndex;
        wchar_t code; ///< For kerning. 0 where a space stands in for something else.
        const FGlyph& glyph;
        FColor color;
    };

    GlyphScanner(const FFontMetrics& font, std::wstring_view text, const FTextStyle& style);

    bool atEnd() const { return m_index >= m_text.size(); }
    Result nextGlyph();

private:
    /// Returns the character to show, which is a line feed if the text ends in a colour.
    wchar_t readCharacter();
    int readEscapeNumber();
    void selectColor(int index);
    void checkNotAtEnd() const;
    [[noreturn]] void fail(std::string_view cause) const;

    const FFontMetrics& m_font;
    std::wstring_view m_text;
    const FTextStyle& m_style;
    FGlyph m_space;
    FColor m_color;
    std::size_t m_index = 0;
};
