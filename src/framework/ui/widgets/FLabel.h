#pragma once

#include "framework/media/FFont.h"
#include "framework/ui/FText.h"
#include "framework/ui/widgets/FAssetUse.h"
#include "framework/ui/widgets/FWidget.h"

#include <optional>

/// Shows a text in a font, on one line or wrapped, clipped to its rectangle. The widget's colour is the text's.
/// A hidden label lays nothing out until it is shown.
class FLabel : public FWidget {
public:
    static constexpr int k_allCharacters = std::numeric_limits<int>::max();

    const FText& getText() const { return m_text; }
    void setText(FText text);
    void setText(std::wstring text) { setText(makeText(std::move(text))); }
    void setText(std::nullptr_t) { setText(FText()); }
    virtual void doSetText(FText text);

    const FHandle<FFont>& getFont() const { return m_font.handle(); }
    void setFont(const FHandle<FFont>& font);

    /// The escape "\c1\" in a text switches to colour 1. Colour 0 is the widget's, 3 that of the shadow.
    FColor getTextColor() const { return getColor(); }
    void setPaletteColor(int index, FColor color);
    /// No offset is no shadow.
    void setShadowOffset(FPoint offset);

    HorizontalAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    VerticalAlignment getVerticalAlignment() const { return m_style.vAlign; }
    void setHorizontalAlignment(HorizontalAlignment alignment);
    void setVerticalAlignment(VerticalAlignment alignment);
    void centerText();
    /// The point of the label that the text is aligned on. Without one, it is an edge or the middle, by the
    /// alignments, and 16 pixels in from the left and right edges.
    const std::optional<FPoint>& getTextOffset() const { return m_textOffset; }
    void setTextOffset(std::optional<FPoint> offset);
    void resetTextOffset() { setTextOffset(std::nullopt); }

    void enableWordWrap(bool wrap = true);
    /// With word wrap: the label takes the height of its lines.
    void enableAutoHeight(bool automatic = true);
    /// Spreads the lines; the glyphs keep their size.
    void setScale(float scale);
    /// Shows only so many characters of the text; its shadow shows as many.
    void setVisibleCharacters(int count);
    int getVisibleCharacters() const { return m_visibleCharacters; }

    int lineHeight() const;
    /// The number of lines that the text was last broken into.
    int getLineCount() const { return static_cast<int>(m_lines.size()); }
    /// The room that the text takes as it was last laid out, lines that do not fit included.
    FSize getTextExtent() const;

    /// The character under a point, or the boundary between characters nearest to it.
    enum class Hit { k_character, k_nearestBoundary };
    std::optional<int> hitTestCharacter(FPoint point, Hit hit) const;
    /// The top of the boundary before a character. Points are in the coordinates of the label's rectangle.
    FPoint characterPosition(int index) const;

    void doSetVisible(bool visible) override;
    void doSetColor(FColor color) override { setPaletteColor(k_textColor, color); }
    void doSetAlpha(int alpha) override;
    void draw(FRenderer& renderer) override;
    void refresh() override { relayout(); }
    void load(FBankReader& reader) override;
    /// Reads the alignments and the text offset.
    void loadPlacement(FBankReader& reader);
    std::string describe() const override;

protected:
    void onResized() override;
    /// Breaks the text into lines again and lays them out.
    void relayout();

private:
    static constexpr int k_textColor = 0;
    static constexpr int k_shadowColor = 3;

    /// One line, or its shadow. The position is from the label's top left corner.
    struct Run {
        FTextLayout layout;
        FPoint position;
        int firstCharacter;
        bool isShadow;
    };

    /// Stores a value and, if it is a new one, brings the layout up to date.
    template <class Value>
    void change(Value& field, Value value, void (FLabel::*rebuild)());
    bool canLayOut() const { return isVisible() && m_text && m_font; }
    FPoint anchor() const;
    void layout();
    void layoutWrapped();
    void addLine(const FTextLine& line, FPoint position, VerticalAlignment alignment);
    int blockHeight() const;
    /// Where the pen starts, at the top of the line.
    FPoint startOf(const Run& run) const;

    FText m_text;
    FAssetUse<FFont> m_font;
    FTextStyle m_style{.colors = {k_white, FColor::rgba(255, 0, 0), k_black, k_black}};
    FPoint m_shadowOffset;
    std::optional<FPoint> m_textOffset;
    float m_scale = 1;
    int m_visibleCharacters = k_allCharacters;
    bool m_wordWrap = false;
    bool m_autoHeight = false;
    bool m_resizingItself = false;
    std::vector<FTextLine> m_lines;
    std::vector<Run> m_runs;
};
