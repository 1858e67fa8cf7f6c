#include "game/screen/DialogueBox.h"

#include "bindings/Bank076Binding.h"
#include "framework/core/FRandom.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/widgets/NinePatchPanel.h"

namespace {

constexpr int k_msPerCharacter = 50;
constexpr int k_scrollMs = 250;
/// A text that needs more rows than the large font has gets the small one, and scrolls if that is not enough.
constexpr int k_largeRows = 2;
constexpr int k_smallRows = 3;

} // namespace

DialogueBox::DialogueBox(const Bank076Binding& bank)
    : m_textView(bank.m_dialogueView),
      m_textLabel(bank.m_dialogueLabel),
      m_pauseButton(bank.m_pause),
      m_replayButton(bank.m_replayPopups),
      m_largeFont(bank.m_dialogueFont),
      m_smallFont(bank.m_smallDialogueFont)
{
    // The parts keep the places that the bank gives them, which are those of the docked box.
    const FRect frame = bank.m_dialogueFrameMark->getRect();
    setRect(FRect::at({0, k_screenSize.height}, {k_screenSize.width, k_screenSize.height - frame.top}));
    setContentOffset({0, frame.top});
    makeChild<NinePatchPanel>(bank.m_commonFrameSkin, frame);
    for (const FHandle<FWidget>& part : std::array<FHandle<FWidget>, 3>{m_textView, m_pauseButton, m_replayButton}) {
        addChild(part);
        part->setVisible(part != m_replayButton);
    }
    m_textLabel->setTextOffset(FPoint());
    m_textLabel->enableAutoHeight();
    m_textScroll->setTarget(m_textView);
}

void DialogueBox::sayLine(const SpokenLine& line, const LineOptions& options)
{
    showText(line.text, options);
    m_line.voicePlaying = true;
    GameSound& sound = getApplication().sound();
    sound.setSpeechEndHandler(duringLine(&DialogueBox::onVoiceEnd));
    sound.playSpeech(line.voice, {.skippable = options.wait && options.skippable, .armed = true});
}

void DialogueBox::sayLine(const SpokenLine& line, FCallback done, const LineOptions& options)
{
    setDoneHandler(std::move(done));
    sayLine(line, options);
}

void DialogueBox::sayRandomLine(std::span<const SpokenLine> lines, const LineOptions& options)
{
    sayLine(service<FRandom>().pick(lines), options);
}

void DialogueBox::sayRandomLine(std::span<const SpokenLine> lines, FCallback done, const LineOptions& options)
{
    sayLine(service<FRandom>().pick(lines), std::move(done), options);
}

void DialogueBox::showText(const FText& text, const LineOptions& options)
{
    VLVOOnlineUserInterface& application = getApplication();
    application.flags().lineSkippable = options.wait && options.skippable;

    ++m_lineNumber;
    m_closeTimer->stop();
    m_line = {.text = application.expandPlaceholders(text),
              .durationMs = options.durationMs,
              .closeDelayMs = options.closeDelayMs,
              .typing = true,
              .waiting = options.wait};
    if (m_line.durationMs < 1)
        m_line.durationMs = k_msPerCharacter * static_cast<int>(m_line.text->size());
    layOut(m_line.text);
}

void DialogueBox::showText(const FText& text, FCallback done, const LineOptions& options)
{
    setDoneHandler(std::move(done));
    showText(text, options);
}

void DialogueBox::showProductText(const FText& text, const LineOptions& options)
{
    showText(text, options);
    m_line.productText = true;
}

void DialogueBox::layOut(const FText& text)
{
    const std::vector<int> width{m_textLabel->getWidth()};
    const bool isShort = std::ssize(m_largeFont->layoutLines(*text, width)) <= k_largeRows;
    const FHandle<FFont>& font = isShort ? m_largeFont : m_smallFont;
    m_rows = font->layoutLines(*text, width);

    resetTextView();
    m_textLabel->setFont(font);
    m_textLabel->setText(text);

    const int height = font->getLineHeight() * std::clamp(static_cast<int>(m_rows.size()), 1, k_smallRows);
    m_textView->setHeight(height);
    m_textView->setY(m_pauseButton->getCenter().y - height / 2);
}

void DialogueBox::resetTextView()
{
    m_textLabel->setVisibleCharacters(0);
    m_textScroll->stop();
    m_textView->setContentOffset({});
}

void DialogueBox::update(FRenderer& renderer, int elapsedMs)
{
    FWidgetContainer::update(renderer, elapsedMs);
    if (m_line.text && !getApplication().isPaused())
        type(elapsedMs);
}

void DialogueBox::type(int elapsedMs)
{
    if (m_line.typing) {
        m_line.elapsedMs += elapsedMs;
        if (m_line.elapsedMs >= m_line.durationMs)
            finishText();
        else
            m_textLabel->setVisibleCharacters(typedLength());
    }
    autoScroll();
}

/// A row that has begun below the view brings the text up by one row.
void DialogueBox::autoScroll()
{
    const auto rowsBegun =
        std::ranges::count_if(m_rows, [&](const FTextLine& row) { return row.start < typedLength(); });
    const int rowHeight = m_textLabel->lineHeight();
    const FPoint offset = m_textView->getContentOffset();
    if (rowsBegun * rowHeight - offset.y > m_textView->getHeight() && !m_textScroll->isRunning())
        m_textScroll->scrollTo(offset + FPoint{0, rowHeight}, {k_scrollMs});
}

int DialogueBox::typedLength() const
{
    const auto length = static_cast<int>(textOf(m_line.text).size());
    return m_line.typing ? m_line.elapsedMs * length / std::max(m_line.durationMs, 1) : length;
}

std::wstring_view DialogueBox::typedText() const
{
    return textOf(m_line.text).substr(0, static_cast<std::size_t>(typedLength()));
}

void DialogueBox::finishText()
{
    if (!std::exchange(m_line.typing, false))
        return;
    m_textLabel->setVisibleCharacters(FLabel::k_allCharacters);
    if (m_line.waiting)
        m_closeTimer->after(m_line.closeDelayMs, queued(duringLine(&DialogueBox::onCloseTimer)));
}

void DialogueBox::skip()
{
    if (m_line.typing) {
        m_line.skipped = true;
        finishText();
    } else if (m_line.voicePlaying && m_line.waiting) {
        m_line.skipped = m_line.delayOver = true;
        endLineIfDue();
    }
}

void DialogueBox::stopVoice()
{
    GameSound& sound = getApplication().sound();
    sound.setSpeechEndHandler({});
    sound.stopSpeech();
}

FCallback DialogueBox::duringLine(void (DialogueBox::*method)())
{
    return makeCallbackDelegate(*this, [this, method, number = m_lineNumber] {
        if (number == m_lineNumber)
            (this->*method)();
    });
}

void DialogueBox::onCloseTimer()
{
    m_line.delayOver = true;
    endLineIfDue();
}

void DialogueBox::onVoiceEnd()
{
    m_line.voicePlaying = false;
    m_line.delayOver |= m_line.skipped;
    endLineIfDue();
}

void DialogueBox::endLineIfDue()
{
    if (!m_line.waiting || !m_line.delayOver || (m_line.voicePlaying && !m_line.skipped))
        return;
    if (std::exchange(m_line.voicePlaying, false))
        stopVoice();
    m_line.waiting = false;
    (m_line.productText ? m_productTextHandler : m_doneHandler)();
}

void DialogueBox::resetPlacement()
{
    setVisible(true);
    bringToFront();
    m_placement = k_belowScreen;
    m_slide->stop();
    setY(k_screenSize.height);
}

void DialogueBox::moveTo(Placement placement, int ms)
{
    if (std::exchange(m_placement, placement) == placement)
        return;
    m_slide->moveTo({0, k_screenSize.height - (placement == k_docked ? getHeight() : 0)}, {ms});
    if (ms == 0)
        m_slide->finish();
}

void DialogueBox::setReplayButtonVisible(bool visible)
{
    m_replayButton->setVisible(visible);
}

bool DialogueBox::isOverButton(FPoint position) const
{
    const FPoint local = mapFromAncestor(position);
    return m_pauseButton->getRect().contains(local) || m_replayButton->getRect().contains(local);
}
