#include "game/widgets/AmountCounter.h"

#include "bindings/Bank011Binding.h"
#include "framework/media/FAssetProxy.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/widgets/Timeline.h"

namespace {

constexpr int k_popGapMs = 50;
constexpr float k_popFromScale = 2;
/// How far down a separator stands, in its own heights.
constexpr float k_separatorDrop = 1.4f;
constexpr FPoint k_defaultCenter{400, 250};

int scaled(int length, float scale)
{
    return static_cast<int>(static_cast<float>(length) * scale);
}

} // namespace

AmountCounter::AmountCounter(const Look& look, int amount, float scale)
    : m_look(look), m_amount(amount), m_scale(scale), m_steps(makeEffect<Timeline>(*this))
{
    setIgnoreInput(true);
    build();
}

AmountCounter::AmountCounter(const Bank011Binding& bank, int amount, float scale)
    : AmountCounter({bank.m_counterDigits, bank.m_counterCurrency, bank.m_counterSeparator}, amount, scale)
{
}

void AmountCounter::build()
{
    m_steps->clear();
    m_fade->stop();
    for (const FHandle<FPopEffect>& pop : m_pops)
        untrackChild(pop);
    for (const FHandle<FImage>& glyph : m_glyphs)
        removeChild(glyph);
    m_pops.clear();
    m_glyphs.clear();
    if (m_amount >= 0)
        buildDigits();
    fitToDigits();
    setCenter(k_defaultCenter);
    setVisible(false);
    for (const FHandle<FImage>& glyph : m_glyphs)
        m_pops.push_back(makeEffect<FPopEffect>(glyph));
    m_fade->setTargets(m_glyphs);
}

void AmountCounter::start(FCallback done, int holdMs)
{
    setVisible(!m_glyphs.empty());
    m_fade->stop();
    m_steps->clear();
    const auto hold = [this, holdMs, done = std::move(done)] { m_steps->after(holdMs, done); };
    if (m_glyphs.empty())
        return hold();

    m_pops.back()->setCompletionListener(queued(hold));
    for (std::size_t index = 0; index < m_glyphs.size(); ++index) {
        m_pops[index]->stop();
        m_glyphs[index]->setVisible(false);
        m_steps->then(index == 0 ? 0 : k_popGapMs, [index, this] {
            m_pops[index]->snapTo(k_popFromScale);
            m_glyphs[index]->setAlpha(255);
            m_glyphs[index]->setVisible(true);
            m_pops[index]->start();
        });
    }
}

void AmountCounter::startAfter(int delayMs, FCallback done, int holdMs)
{
    setVisible(false);
    m_steps->after(delayMs, [this, done = std::move(done), holdMs] { start(done, holdMs); });
}

void AmountCounter::popFromTheRight()
{
    std::ranges::reverse(m_glyphs);
    std::ranges::reverse(m_pops);
}

void AmountCounter::fadeOut(int ms, int fromAlpha)
{
    m_fade->fade(fromAlpha, 0, {ms});
}

void AmountCounter::buildDigits()
{
    int x = 0;
    const auto add = [&](const FHandle<FPixmap>& picture, float drop = 0) {
        const auto glyph = makeChild<FImage>(picture);
        const FSize size{scaled(glyph->getWidth(), m_scale), scaled(glyph->getHeight(), m_scale)};
        glyph->setRect(FRect::at({x, scaled(size.height, drop)}, size));
        m_glyphs.push_back(glyph);
        x += size.width;
    };

    const bool signFirst = getApplication().numberFormat() == Language::k_english;
    if (signFirst)
        add(m_look.currency);
    const std::vector<int> digits = splitDigits(m_amount, DigitOrder::k_asWritten);
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0)
            add(m_look.separator, k_separatorDrop);
        const auto digit = makeHandle<FAssetProxy>(m_look.digits);
        digit->start(digits[index], {.keep = true});
        add(digit);
    }
    if (!signFirst)
        add(m_look.currency);
}

/// Twice as large as the row, which leaves the glyphs room to pop.
void AmountCounter::fitToDigits()
{
    FSize row;
    for (const FHandle<FImage>& glyph : m_glyphs)
        row = {std::max(row.width, glyph->getRight()), std::max(row.height, glyph->getBottom())};
    setSize({2 * row.width, 2 * row.height});
    setContentOffset({-row.width / 2, -row.height / 2});
}
