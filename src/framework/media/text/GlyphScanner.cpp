#include "framework/media/text/GlyphScanner.h"

#include "framework/core/FString.h"

namespace {

constexpr wchar_t k_escape = L'\\';
constexpr int k_escapeIdLimit = 65536;

FGlyph spaceOf(const FFontMetrics& font)
{
    const FGlyph* space = font.findGlyph(L' ');
    return space ? *space : FGlyph{.advance = font.lineBox.height() / 4};
}

} // namespace

GlyphScanner::GlyphScanner(const FFontMetrics& font, std::wstring_view text, const FTextStyle& style)
    : m_font(font), m_text(text), m_style(style), m_space(spaceOf(font)), m_color(style.colors[0])
{
    selectColor(style.colorIndex);
}

GlyphScanner::Result GlyphScanner::nextGlyph()
{
    const int start = static_cast<int>(m_index);
    const wchar_t code = readCharacter();
    if (code == L'\a')
        return {start, code, m_space, m_color};
    const FGlyph* glyph = code == L'\n' || code == L'\r' ? nullptr : m_font.findGlyph(code);
    return glyph ? Result{start, code, *glyph, m_color} : Result{start, 0, m_space, m_color};
}

wchar_t GlyphScanner::readCharacter()
{
    while (!atEnd()) {
        if (const wchar_t plain = m_text[m_index++]; plain != k_escape)
            return plain;

        checkNotAtEnd();
        switch (const wchar_t escaped = m_text[m_index++]) {
        case L'c':
        case L'C': selectColor(readEscapeNumber()); break;
        case L's':
        case L'S': fail(fmt::format("escape=true,special=true: invalid escapeId ({}) in ", readEscapeNumber()));
        case L'i':
        case L'I': fail(fmt::format("escape=true,special=false: invalid escapeId ({}) in ", readEscapeNumber()));
        default: return escaped;
        }
    }
    return L'\n';
}

int GlyphScanner::readEscapeNumber()
{
    checkNotAtEnd();
    for (int number = 0;;) {
        if (atEnd())
            fail(fmt::format("escape=true: charnum ({}) < textLen ({}) in ", m_index, m_text.size()));
        const wchar_t digit = m_text[m_index++];
        if (digit == k_escape)
            return number;
        if (digit < L'0' || digit > L'9')
            fail(fmt::format("escape=true: nextchar ({}) >= '0' && nextchar<= '9' in ", FString::toUtf8({&digit, 1})));
        number = number * 10 + (digit - L'0');
        if (number >= k_escapeIdLimit)
            fail(fmt::format("escape=true: escapeId ({}) < {} in ", number, k_escapeIdLimit));
    }
}

void GlyphScanner::selectColor(int index)
{
    if (index >= 0 && index < std::ssize(m_style.colors))
        m_color = m_style.colors[index];
}

void GlyphScanner::checkNotAtEnd() const
{
    if (atEnd())
        fail("Invalid string: ");
}

void GlyphScanner::fail(std::string_view cause) const
{
    FDebug::Failure().raise("{}{}", cause, FString::toUtf8(m_text));
}
