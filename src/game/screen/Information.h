#pragma once

#include "game/widgets/Motions.h"
#include "game/widgets/Timeline.h"

class AmountCounter;
class GameScreenBinding;

enum class InformationKind {
    k_none,
    k_win,          ///< A sign, then the amount, which flies off to the name plate.
    k_winAlternate, ///< The same for a lesser win.
    k_twoLines,     ///< The contestant is through to the final.
    k_pause,        ///< Nothing to see, for a second and a half.
    k_banner,       ///< A new award.
};

/// The layer of a game screen that tells how a round has ended. It plays one message at a time.
class Information final : public FWidgetContainer {
public:
    /// Its callbacks run on the application thread, once each.
    struct Message {
        InformationKind kind = InformationKind::k_none;
        int amount = 0;
        /// The amount is the contestant's best at this game.
        bool isRecord = false;
        /// When the digits fly off.
        FCallback onDigitsLeave;
        FCallback onEnd;
    };

    /// Takes its parts out of the bank's screen.
    explicit Information(const GameScreenBinding& bank);

    /// Comes to the front. A message that is still running is dropped, and tells nobody.
    void showMessage(Message message);
    /// Runs when both of the two lines have been read, at every such message until it is replaced.
    void setStepCallback(FCallback step) { m_onTwoLineStep = std::move(step); }
    InformationKind kind() const { return m_message.kind; }
    bool isRunning() const { return kind() != InformationKind::k_none; }
    /// Ends the message now, its step included.
    void skip();

private:
    /// A widget that the messages move about, and where the bank has it.
    struct Part {
        FHandle<FWidget> widget;
        FRect home;
    };

    void showWinTitle();
    void showDigits();
    void showRecord();
    void sendDigitsOff();
    void showTwoLines();
    void showBanner();
    void scatterCoins();
    void notifyStep() { std::exchange(m_pendingStep, {})(); }
    void end();
    void clear();

    const GameScreenBinding& m_bank;
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    Motions m_motions{*this};
    std::vector<Part> m_parts;

    Message m_message;
    FCallback m_onTwoLineStep;
    /// The step of the message that runs, until it has been taken.
    FCallback m_pendingStep;
    FHandle<AmountCounter> m_digits;
    FHandle<FWidget> m_coins;
};
