#pragma once

#include "framework/core/FColor.h"
#include "platform/Geometry.h"

#include <array>
#include <string>
#include <vector>

/// Which point of a text lies on the point it is drawn at. The frame takes in glyphs that overhang the pen.
enum class HorizontalAlignment { k_frameLeft, k_left, k_center, k_right, k_frameRight };
enum class VerticalAlignment { k_lineTop, k_top, k_middle, k_baseline, k_bottom, k_lineBottom };

struct FTextStyle {
    /// The escape "\c2\" switches to colour 2.
    std::array<FColor, 4> colors{k_black, k_black, k_black, k_black};
    int colorIndex = 0;
    /// Glyphs that would pass this width are left out; 0 for no limit.
    int widthLimit = 0;
    HorizontalAlignment hAlign = HorizontalAlignment::k_left;
    VerticalAlignment vAlign = VerticalAlignment::k_baseline;
};

struct FTextBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    friend constexpr bool operator==(const FTextBox&, const FTextBox&) = default;
};

/// One character of a font, in atlas pixels.
struct FGlyph {
    FRect box;       ///< From the pen, which stands on the baseline.
    FRect atlasRect; ///< From the atlas's top-left corner.
    int advance = 0;
};

struct FGlyphPosition {
    int charIndex; ///< Of its first character; an escape belongs to the glyph after it.
    float x;       ///< The pen, in whole pixels from the start of the text.
    FGlyph glyph;
    FColor color;
};

/// One glyph to draw: a rectangle of the font's atlas, scaled, with its top-left corner at `position`.
struct FGlyphQuad {
    FRect source;
    FPointF position;
    float scale;
    FColor color;
};

/// A text laid out on one baseline by `FFont::layoutText`, in screen pixels.
struct FTextLayout {
    std::wstring text;
    std::vector<FGlyphPosition> positions;
    float advance = 0;
    FTextBox glyphBox; ///< From the start of the text to the pen, and as high as its glyphs.
    FTextBox frameBox; ///< With overhanging glyphs, and as high as a line.
    FPoint shift;      ///< From the point the text is drawn at to the start of its baseline.
};
