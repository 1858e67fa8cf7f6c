#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"
#include "game/app/SpokenLine.h"

#include <span>

class Bank076Binding;

struct LineOptions {
    /// Only a line that waits ever ends and calls the done handler. Any other just stays up until the next.
    bool wait = true;
    /// For typing the whole text. With none, each character takes 50 ms.
    int durationMs = 0;
    /// How long the whole text stays up, at least.
    int closeDelayMs = 750;
    bool skippable = true;
};

inline constexpr LineOptions k_noWait{.wait = false};

/// The host's box at the bottom of the screen, with the pause and "?" buttons. It types a line out while its voice
/// plays, and a line ends when both the voice and the close delay have.
///
///     m_dialogueBox->sayLine(m_rulesLine, queued(&MyScreen::offerCards));
///     m_dialogueBox->sayRandomLine(m_hurryLines, k_noWait);
///
/// Placeholders are expanded. A new line replaces the running one, which then never ends.
class DialogueBox final : public FWidgetContainer {
public:
    enum Placement { k_belowScreen, k_docked };

    /// Takes its parts out of the bank's screen.
    explicit DialogueBox(const Bank076Binding& bank);

    /// Given a handler, these install it as `setDoneHandler` does. Without one, the last stays installed.
    void sayLine(const SpokenLine& line, const LineOptions& options = {});
    void sayLine(const SpokenLine& line, FCallback done, const LineOptions& options = {});
    void sayRandomLine(std::span<const SpokenLine> lines, const LineOptions& options = {});
    void sayRandomLine(std::span<const SpokenLine> lines, FCallback done, const LineOptions& options = {});
    /// A line without a voice. Whatever is being said goes on.
    void showText(const FText& text, const LineOptions& options = {});
    void showText(const FText& text, FCallback done, const LineOptions& options = {});
    /// A text that ends with the product-text handler, and leaves the done handler alone.
    void showProductText(const FText& text, const LineOptions& options = {});
    void clear() { showText({}, k_noWait); }

    /// Runs on the application thread, at the end of every line that waits, until it is replaced.
    void setDoneHandler(FCallback done) { m_doneHandler = std::move(done); }
    /// Runs at the end of every product text that waits, until it is replaced.
    void setProductTextHandler(FCallback done) { m_productTextHandler = std::move(done); }

    /// What a press does: it completes the text, or else cuts the voice and ends the line.
    void skip();
    void finishText();
    /// Cuts the voice off. A line that waits for it never ends.
    void stopVoice();
    bool isTyping() const { return m_line.typing; }
    /// Whether a line is on its way to its end.
    bool isWaiting() const { return m_line.waiting; }
    /// As far as it has been typed.
    std::wstring_view typedText() const;

    /// Shows the box on top of all else, but out of sight below the screen.
    void resetPlacement();
    /// Slides there in 250 ms.
    void setPlacement(Placement placement) { moveTo(placement, k_slideMs); }
    void setPlacementAtOnce(Placement placement) { moveTo(placement, 0); }

    void setReplayButtonVisible(bool visible);
    /// Whether a point of the screen is on the pause button or the "?" button.
    bool isOverButton(FPoint position) const;

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    static constexpr int k_slideMs = 250;

    struct Line {
        FText text;
        int durationMs = 0;
        int closeDelayMs = 0;
        int elapsedMs = 0;
        bool typing = false;
        bool waiting = false;
        bool voicePlaying = false;
        bool delayOver = false;
        bool skipped = false;
        bool productText = false;
    };

    void layOut(const FText& text);
    /// Nothing typed, and the first row at the top.
    void resetTextView();
    void type(int elapsedMs);
    void autoScroll();
    int typedLength() const;
    /// A callback that does nothing once another line has begun.
    FCallback duringLine(void (DialogueBox::*method)());
    void onCloseTimer();
    void onVoiceEnd();
    void endLineIfDue();
    void moveTo(Placement placement, int ms);

    FHandle<FWidgetContainer> m_textView;
    FHandle<FLabel> m_textLabel;
    FHandle<FButton> m_pauseButton;
    FHandle<FButton> m_replayButton;
    FHandle<FFont> m_largeFont;
    FHandle<FFont> m_smallFont;
    FHandle<FScrollEffect> m_textScroll = makeEffect<FScrollEffect>();
    FHandle<FTimer> m_closeTimer = makeEffect<FTimer>();
    FHandle<FMoveEffect> m_slide = makeEffect<FMoveEffect>(this);

    Placement m_placement = k_belowScreen;
    Line m_line;
    int m_lineNumber = 0;
    std::vector<FTextLine> m_rows;
    FCallback m_doneHandler;
    FCallback m_productTextHandler;
};
