#pragma once

#include "framework/media/FPixmap.h"
#include "framework/media/FTextLayout.h"

#include <functional>
#include <limits>
#include <unordered_map>

/// What a font file says about its glyphs, in atlas pixels.
struct FFontMetrics {
    int scale = 1; ///< Atlas pixels to a screen pixel.
    FRect lineBox;
    FRect alignBox;
    std::unordered_map<wchar_t, FGlyph> glyphs;
    std::unordered_map<std::uint32_t, int> kerning;

    static constexpr std::uint32_t kerningKey(wchar_t first, wchar_t second)
    {
        return static_cast<std::uint32_t>(second) << 16 | static_cast<std::uint32_t>(first);
    }
    int findKerning(wchar_t first, wchar_t second) const;
    /// Null when the font lacks the character.
    const FGlyph* findGlyph(wchar_t code) const;
};

/// A text broken into lines.
struct FTextLine {
    std::wstring text;
    int start; ///< The index of its first character in the whole text.

    friend bool operator==(const FTextLine&, const FTextLine&) = default;
};

/// A bitmap font: one picture that holds every glyph, and their metrics. Every operation loads the font.
/// A backslash in a text starts an escape, and a bad escape is a failure.
///
/// Laying out needs only the metrics. Loading decodes the picture too, unless an `AtlasGathering` lasts on the thread
/// that loads: then the picture, the atlas, is left to be decoded with others, or where it is first drawn.
class FFont final : public FAsset {
public:
    static constexpr int k_wholeText = std::numeric_limits<int>::max();

    /// While one lasts, the fonts that load on its thread add their undecoded atlases to `atlases`.
    class AtlasGathering {
    public:
        explicit AtlasGathering(std::vector<FHandle<FPixmap>>& atlases);
        ~AtlasGathering();
        AtlasGathering(const AtlasGathering&) = delete;
        AtlasGathering& operator=(const AtlasGathering&) = delete;

        /// False when none lasts on this thread, and the atlas is to be decoded now.
        static bool take(const FHandle<FPixmap>& atlas);

    private:
        std::vector<FHandle<FPixmap>>* m_outer;
    };

    /// Reads the font's part of a screen file's asset record.
    void readDescription(BigEndianReader& reader);
    void setGlyphs(FHandle<FPixmap> atlas, FFontMetrics metrics);

    FHandle<FPixmap> atlas();
    int scale() { return read(&FFontMetrics::scale); }
    FRect lineBox() { return read(&FFontMetrics::lineBox); }
    FRect alignBox() { return read(&FFontMetrics::alignBox); }
    /// In screen pixels, with the lines spread by `spacing`.
    int getLineHeight(float spacing = 1);

    std::optional<FGlyph> findGlyph(wchar_t code);
    int kerning(wchar_t first, wchar_t second);

    FTextLayout layoutText(std::wstring_view text, const FTextStyle& style = {});
    FSize measureText(std::wstring_view text);
    /// Breaks at line feeds, and at spaces where it can. Line n gets width n, counted round and round.
    std::vector<FTextLine> layoutLines(std::wstring_view text, const std::vector<int>& widths);
    /// Hands over the glyphs of the layout's first `maxCharacters` characters, escapes counted.
    void drawText(FPointF origin, const FTextLayout& layout, const std::function<void(const FGlyphQuad&)>& sink,
                  int maxCharacters = k_wholeText);

private:
    FAssetLoaderInterface* chooseLoader() override;
    void releaseData() override;
    /// Loads the font, and keeps other threads from unloading it.
    std::unique_lock<std::recursive_mutex> lockLoaded();
    /// Places the glyphs of the layout's text, as far as the style's width allows, and sets its boxes.
    void layoutRun(FTextLayout& layout, const FTextStyle& style) const;
    /// One glyph of a layout, as the quad that draws it at the point.
    static void emitGlyph(FPointF point, const FGlyphPosition& position, float glyphScale,
                          const std::function<void(const FGlyphQuad&)>& sink);

    template <class Value>
    Value read(Value FFontMetrics::*metric)
    {
        const auto lock = lockLoaded();
        return m_metrics.*metric;
    }

    FHandle<FPixmap> m_atlas;
    FFontMetrics m_metrics;
};
