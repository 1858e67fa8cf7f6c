// The font's text operations. They work in atlas pixels, and divide by the font's scale last.

#include "framework/core/FString.h"
#include "framework/media/FFont.h"
#include "framework/media/text/GlyphScanner.h"

#include <optional>

namespace {

/// How far the glyphs so far reach.
struct Extent {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int pen = 0;
    int overhang = 0; ///< Of the last glyph, past the pen.

    Extent with(const FGlyph& glyph, int x) const
    {
        return {std::min(left, x + glyph.box.left), std::min(top, glyph.box.top), std::max(bottom, glyph.box.bottom),
                x + glyph.advance, glyph.box.right - glyph.advance};
    }
};

float toScreen(int atlasPixels, const FFontMetrics& font)
{
    return static_cast<float>(atlasPixels) / static_cast<float>(font.scale);
}

void setBoxes(FTextLayout& layout, const Extent& extent, const FFontMetrics& font)
{
    const int roundUp = font.scale - 1;
    const float right = toScreen(extent.pen + roundUp, font);
    const int overhang = std::max(extent.overhang, 0) / font.scale;

    layout.advance = toScreen(extent.pen, font);
    layout.glyphBox = {0, toScreen(extent.top, font), right, toScreen(extent.bottom + roundUp, font)};
    layout.frameBox = {toScreen(extent.left, font), toScreen(font.lineBox.top, font),
                       right + static_cast<float>(overhang), toScreen(font.lineBox.bottom + roundUp, font)};
}

float anchorX(const FTextLayout& layout, HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::k_frameLeft: return layout.frameBox.left;
    case HorizontalAlignment::k_center: return layout.glyphBox.right / 2;
    case HorizontalAlignment::k_right: return layout.glyphBox.right;
    case HorizontalAlignment::k_frameRight: return layout.frameBox.right;
    default: return 0;
    }
}

int anchorY(const FFontMetrics& font, VerticalAlignment alignment)
{
    switch (alignment) {
    case VerticalAlignment::k_lineTop: return font.lineBox.top;
    case VerticalAlignment::k_top: return font.alignBox.top;
    case VerticalAlignment::k_middle: return (2 * font.alignBox.top + font.lineBox.height()) / 2;
    case VerticalAlignment::k_bottom: return font.alignBox.bottom;
    case VerticalAlignment::k_lineBottom: return font.lineBox.bottom;
    default: return 0;
    }
}

/// Both are numbers of glyphs.
struct LineBreak {
    std::size_t end;
    std::size_t next;
};

/// Where the line that starts with glyph `first` ends; nothing if it takes all that is left.
std::optional<LineBreak> findBreak(const FTextLayout& layout, std::size_t first, int width)
{
    const auto& glyphs = layout.positions;
    const float limit = glyphs[first].x + static_cast<float>(width);
    const auto endOf = [&](std::size_t i) { return i + 1 < glyphs.size() ? glyphs[i + 1].x : layout.advance; };

    std::size_t crossing = first;
    while (crossing < glyphs.size() && endOf(crossing) < limit)
        ++crossing;
    if (width <= 0 || crossing == first || crossing == glyphs.size())
        return std::nullopt;

    // The glyph that crosses the end may be a space itself, when all before it fits.
    for (std::size_t space = crossing; space > first; --space) {
        if (layout.text[glyphs[space].charIndex] == L' ')
            return LineBreak{space, space + 1};
    }
    return LineBreak{crossing, crossing};
}

} // namespace

FTextLayout FFont::layoutText(std::wstring_view text, const FTextStyle& style)
{
    const auto lock = lockLoaded();
    FTextLayout layout{.text = std::wstring(text)};
    layoutRun(layout, style);
    layout.shift =
        -FPoint{static_cast<int>(anchorX(layout, style.hAlign)), anchorY(m_metrics, style.vAlign) / m_metrics.scale};
    return layout;
}

void FFont::layoutRun(FTextLayout& layout, const FTextStyle& style) const
{
    layout.positions.reserve(layout.text.size());
    Extent extent;
    wchar_t previous = 0;
    for (GlyphScanner scanner(m_metrics, layout.text, style); !scanner.atEnd();) {
        const auto [charIndex, code, glyph, color] = scanner.nextGlyph();
        const int x = extent.pen + m_metrics.findKerning(previous, code);
        const Extent grown = extent.with(glyph, x);
        if (style.widthLimit != 0 && toScreen(grown.pen - grown.left, m_metrics) > static_cast<float>(style.widthLimit))
            break;
        // Glyphs stand on whole units of the font.
        // NOLINTNEXTLINE(bugprone-integer-division)
        layout.positions.push_back({charIndex, static_cast<float>(x / m_metrics.scale), glyph, color});
        extent = grown;
        previous = code;
    }
    setBoxes(layout, extent, m_metrics);
}

FSize FFont::measureText(std::wstring_view text)
{
    return {static_cast<int>(layoutText(text).glyphBox.right), getLineHeight()};
}

std::vector<FTextLine> FFont::layoutLines(std::wstring_view text, const std::vector<int>& widths)
{
    FDebug::check(!widths.empty(), "No line width");
    std::vector<FTextLine> lines;
    for (const std::wstring_view piece : FString::split(text, L'\n')) {
        const int offset = static_cast<int>(piece.data() - text.data());
        const FTextLayout layout = layoutText(piece);

        std::optional<int> start = 0;
        for (std::size_t first = 0; start && first < layout.positions.size();) {
            const auto lineBreak = findBreak(layout, first, widths[lines.size() % widths.size()]);
            if (!lineBreak)
                break;
            const int end = layout.positions[lineBreak->end].charIndex;
            lines.push_back({layout.text.substr(*start, end - *start), offset + *start});
            first = lineBreak->next;
            // A space that ends the text ends its last line too.
            start = first < layout.positions.size() ? std::optional(layout.positions[first].charIndex) : std::nullopt;
        }
        if (start)
            lines.push_back({layout.text.substr(*start), offset + *start});
    }
    return lines;
}

void FFont::drawText(FPointF origin, const FTextLayout& layout, const std::function<void(const FGlyphQuad&)>& sink,
                     int maxCharacters)
{
    const float glyphScale = 1 / static_cast<float>(scale());
    const FPointF shifted = origin + toFloat(layout.shift);
    const FPointF start = toFloat({static_cast<int>(shifted.x), static_cast<int>(shifted.y)});

    for (const FGlyphPosition& position : layout.positions) {
        if (position.charIndex >= maxCharacters || !sink)
            break;
        emitGlyph(start + FPointF{position.x, 0}, position, glyphScale, sink);
    }
}

void FFont::emitGlyph(FPointF point, const FGlyphPosition& position, float glyphScale,
                      const std::function<void(const FGlyphQuad&)>& sink)
{
    const FGlyph& glyph = position.glyph;
    sink({glyph.atlasRect, point + toFloat(glyph.box.topLeft()) * glyphScale, glyphScale, position.color});
}
