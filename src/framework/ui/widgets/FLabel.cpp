#include "framework/ui/widgets/FLabel.h"

#include "framework/core/FString.h"
#include "framework/graphics/FRenderer.h"
#include "framework/ui/screen/FBankReader.h"

namespace {

constexpr int k_sideMargin = 16;

/// Of a length, the part that lies above the point that a text is aligned on.
int partAbove(VerticalAlignment alignment, int length)
{
    if (alignment <= VerticalAlignment::k_top)
        return 0;
    return alignment <= VerticalAlignment::k_baseline ? length / 2 : length;
}

} // namespace

template <class Value>
void FLabel::change(Value& field, Value value, void (FLabel::*rebuild)())
{
    callOnOwnerThread([&field, value, rebuild, this] {
        if (std::exchange(field, value) != value)
            (this->*rebuild)();
    });
}

void FLabel::setText(FText text)
{
    callOnOwnerThread([this, text = std::move(text)] { doSetText(text); });
}

void FLabel::doSetText(FText text)
{
    const bool same = text && m_text && *text == *m_text;
    m_text = std::move(text);
    if (!same)
        relayout();
}

void FLabel::setFont(const FHandle<FFont>& font)
{
    callOnOwnerThread([=, this] {
        if (font != getFont()) {
            m_font.reset(font);
            relayout();
        }
    });
}

void FLabel::setPaletteColor(int index, FColor color)
{
    callOnOwnerThread([=, this] {
        if (index == k_textColor)
            FWidget::doSetColor(color);
        change(m_style.colors.at(index), color, &FLabel::layout);
    });
}

void FLabel::doSetAlpha(int alpha)
{
    const FColor shadow = m_style.colors[k_shadowColor].withAlpha(alpha);
    // The runs hold their colours: when the text keeps its alpha, only the shadow would be left as it was.
    if (std::exchange(m_style.colors[k_shadowColor], shadow) != shadow && getAlpha() == alpha)
        layout();
    doSetColor(getColor().withAlpha(alpha));
}

void FLabel::setShadowOffset(FPoint offset)
{
    change(m_shadowOffset, offset, &FLabel::layout);
}

void FLabel::setHorizontalAlignment(HorizontalAlignment alignment)
{
    change(m_style.hAlign, alignment, &FLabel::layout);
}

void FLabel::setVerticalAlignment(VerticalAlignment alignment)
{
    change(m_style.vAlign, alignment, &FLabel::layout);
}

void FLabel::centerText()
{
    setHorizontalAlignment(HorizontalAlignment::k_center);
    setVerticalAlignment(VerticalAlignment::k_middle);
}

void FLabel::setTextOffset(std::optional<FPoint> offset)
{
    change(m_textOffset, offset, &FLabel::layout);
}

void FLabel::enableWordWrap(bool wrap)
{
    change(m_wordWrap, wrap, &FLabel::relayout);
}

void FLabel::enableAutoHeight(bool automatic)
{
    change(m_autoHeight, automatic, &FLabel::relayout);
}

void FLabel::setScale(float scale)
{
    change(m_scale, scale, &FLabel::relayout);
}

void FLabel::setVisibleCharacters(int count)
{
    callOnOwnerThread([=, this] { m_visibleCharacters = count; });
}

void FLabel::doSetVisible(bool visible)
{
    if (visible == isVisible())
        return;
    m_font.setShown(visible);
    FWidget::doSetVisible(visible);
    relayout();
}

void FLabel::onResized()
{
    if (!m_resizingItself)
        relayout();
}

int FLabel::lineHeight() const
{
    return m_font ? m_font->getLineHeight(m_scale) : 0;
}

int FLabel::blockHeight() const
{
    return m_lines.empty() ? 0 : m_font->getLineHeight() + (getLineCount() - 1) * lineHeight();
}

FSize FLabel::getTextExtent() const
{
    int width = 0;
    for (const FTextLine& line : m_lines)
        width = std::max(width, m_font->measureText(line.text).width);
    return {width, blockHeight()};
}

void FLabel::relayout()
{
    m_runs.clear();
    m_lines.clear();
    if (!canLayOut())
        return;

    m_lines = m_wordWrap ? m_font->layoutLines(*m_text, {getWidth()}) : std::vector<FTextLine>{{*m_text, 0}};
    if (m_wordWrap && m_autoHeight) {
        m_resizingItself = true;
        doSetRect(FRect::at(getPosition(), {getWidth(), lineHeight() * getLineCount()}));
        m_resizingItself = false;
    }
    layout();
}

FPoint FLabel::anchor() const
{
    if (m_textOffset)
        return *m_textOffset;
    const int y = partAbove(m_style.vAlign, getHeight());
    if (m_style.hAlign == HorizontalAlignment::k_center)
        return {getWidth() / 2, y};
    return {m_style.hAlign < HorizontalAlignment::k_center ? k_sideMargin : getWidth() - k_sideMargin, y};
}

void FLabel::layout()
{
    if (!canLayOut())
        return;
    m_runs.clear();
    if (m_wordWrap)
        layoutWrapped();
    else
        addLine(m_lines.front(), anchor(), m_style.vAlign);
}

void FLabel::layoutWrapped()
{
    FPoint position = anchor() - FPoint{0, partAbove(m_style.vAlign, blockHeight())};
    for (const FTextLine& line : m_lines) {
        addLine(line, position, VerticalAlignment::k_lineTop);
        position.y += lineHeight();
        if (position.y >= getHeight())
            break;
    }
}

void FLabel::addLine(const FTextLine& line, FPoint position, VerticalAlignment alignment)
{
    FTextStyle style = m_style;
    // A wrapped line has been broken to fit already. Measured again by its ink, which may reach left of the pen, a
    // full line would lose its last glyph: a digit of a price, or a letter of a word.
    style.widthLimit = m_wordWrap ? 0 : getWidth();
    style.vAlign = alignment;
    if (m_shadowOffset != FPoint()) {
        // A colour escape must not tint the shadow.
        FTextStyle shadow = style;
        shadow.colors.fill(style.colors[k_shadowColor]);
        m_runs.push_back({m_font->layoutText(line.text, shadow), position + m_shadowOffset, line.start, true});
    }
    m_runs.push_back({m_font->layoutText(line.text, style), position, line.start, false});
}

void FLabel::draw(FRenderer& renderer)
{
    drawUnderlay(renderer);
    if (m_runs.empty())
        return;
    if (renderer.pushState({.rect = getRect()})) {
        int budget = m_visibleCharacters;
        for (auto run = m_runs.begin(); run != m_runs.end() && budget > 0; ++run) {
            renderer.drawText(*getFont(), run->layout, toFloat(run->position), budget);
            // A shadow comes just before its line and shows as much of it: only the text spends the budget.
            if (!run->isShadow)
                budget -= static_cast<int>(run->layout.text.size());
        }
    }
    renderer.popState();
}

FPoint FLabel::startOf(const Run& run) const
{
    return getPosition() + run.position + run.layout.shift + FPoint{0, m_font->lineBox().top / m_font->scale()};
}

std::optional<int> FLabel::hitTestCharacter(FPoint point, Hit hit) const
{
    const Run* line = nullptr;
    for (const Run& run : m_runs) {
        if (!run.isShadow && (!line || startOf(run).y <= point.y))
            line = &run;
    }
    const bool nearest = hit == Hit::k_nearestBoundary;
    if (!line || (!nearest && (!getRect().contains(point) || point.x < startOf(*line).x)))
        return std::nullopt;

    const auto x = static_cast<float>(point.x - startOf(*line).x);
    const std::vector<FGlyphPosition>& glyphs = line->layout.positions;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const bool last = i + 1 == glyphs.size();
        const float end = last ? line->layout.advance : glyphs[i + 1].x;
        const float middle = (glyphs[i].x + end) / 2;
        // On a glyph's very middle the boundary before it wins, but for the last glyph: there, the end does.
        if (nearest ? (last ? x < middle : x <= middle) : x < end)
            return line->firstCharacter + glyphs[i].charIndex;
    }
    if (!nearest)
        return std::nullopt;
    return line->firstCharacter + static_cast<int>(line->layout.text.size());
}

FPoint FLabel::characterPosition(int index) const
{
    const Run* line = nullptr;
    for (const Run& run : m_runs) {
        if (!run.isShadow && (!line || run.firstCharacter <= index))
            line = &run;
    }
    if (!line)
        return getPosition() + anchor() - FPoint{0, partAbove(m_style.vAlign, lineHeight())};

    for (const FGlyphPosition& glyph : line->layout.positions) {
        if (line->firstCharacter + glyph.charIndex >= index)
            return startOf(*line) + FPoint{static_cast<int>(glyph.x), 0};
    }
    return startOf(*line) + FPoint{static_cast<int>(line->layout.advance), 0};
}

void FLabel::load(FBankReader& reader)
{
    FWidget::load(reader);
    const auto font = reader.readAsset<FFont>();
    const FText text = reader.readText();
    loadPlacement(reader);
    doSetColor(reader.readRgb());
    enableWordWrap(reader.readFlag());
    setFont(font);
    setText(text);
}

void FLabel::loadPlacement(FBankReader& reader)
{
    const auto horizontal = HorizontalAlignment{reader.readUChar()};
    const auto vertical = VerticalAlignment{reader.readUChar()};
    FDebug::checkFile(horizontal <= HorizontalAlignment::k_frameRight && vertical <= VerticalAlignment::k_lineBottom,
                      "Unknown text alignment");
    setHorizontalAlignment(horizontal);
    setVerticalAlignment(vertical);
    const FPoint offset = reader.readPoint();
    const bool automatic = offset.x == ScreenFile::k_automaticOffset;
    FDebug::checkFile(automatic || FBankReader::withinReach(offset), "Text anchor out of range");
    setTextOffset(automatic ? std::nullopt : std::optional(offset));
}

std::string FLabel::describe() const
{
    return FWidget::describe() + (m_text ? '"' + FString::toUtf8(*m_text) + "\" | " : " | ");
}
