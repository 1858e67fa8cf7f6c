#pragma once

#include "game/model/players/GameResult.h"
#include "game/screen/CountUp.h"
#include "game/screen/EndOfShowPanel.h"
#include "game/screen/Information.h"

class GameScreen;
class MessagePopup;
class ParticleShower;

/// All that follows a round or a game, up to the next screen:
///
///     the message ── the winnings counted up, or a strike ── the statistics ── a new award ── the next screen,
///                                                                                or the end-of-show panel
///
/// As a widget it holds the strike; the other parts are the screen's.
class EndSequence final : public FWidgetContainer {
public:
    explicit EndSequence(GameScreen& screen);

    void finishGame(GameResult result);
    /// What a press does: it cuts short the message, the count or the wait that is running. A message that the screen
    /// shows for itself runs its course.
    void skipEndSequence();
    /// The game is closing, or the player leaving for the hub, before the books are done: what the message told is
    /// paid, and the result filed, at once; a second result that was to follow too.
    void settle();

    /// The first strike is explained, and the game waits for a press.
    bool isStrikeHelpUp() const { return m_strikeHelpPopup != nullptr; }
    /// Waiting to file a result that won nothing, or to leave the screen.
    bool isClosing() const { return m_closing->isWaiting(); }
    void closeStrikeHelp();

private:
    using Step = void (EndSequence::*)();

    bool isLoss() const { return m_result.grade == Grade::k_loss; }
    Profile& player() const { return *m_result.player; }
    FCallback now(Step step) { return makeDelegate(*this, step); }

    void playResultMusic();
    void finishBidding();
    void finishWheel();
    void finishFinal();
    void finishPricingGame();
    void bringContestantOn();
    void showWinMessage(int amount, Step next);
    void showPause(Step next);
    void afterLostBid();
    void showWheelMessage();
    void afterLostWheel();

    void onAmountArrived();
    void startFloatingText();
    void countUpWinnings();
    void startWinningsCountUp(int amount);
    void onCountUpTick();
    void pay(int amount);
    void onCountUpDone();

    void addStrike();
    void sayStrikeLine(int strikesBefore);
    void waitAfterStrike();
    void flyStrikeToNamePlate();
    void countStrike();
    void showStrikeHelp();
    void sayRoundsLeftLine();
    void showContestantMessage();

    void scheduleRecordResult();
    void recordResult();
    void fileResult();
    void showNewAward();
    void afterResultRecorded();
    void continueAfterResult();
    void afterPlayerWindow();
    void showSeasonSummary(EndOfShowPanel::Variant variant);
    void onSeasonSummaryClosed(EndOfShowPanel::Choice choice);

    GameScreen& m_screen;
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    /// The waits that a press cuts short.
    FHandle<Timeline> m_skippableSteps = makeEffect<Timeline>(*this);
    FHandle<Timeline> m_coinDelay = makeEffect<Timeline>(*this);
    FHandle<Timeline> m_closing = makeEffect<Timeline>(*this);
    Motions m_motions{*this};

    GameResult m_result;
    /// Only while the winnings are being counted.
    std::optional<CountUp> m_countUp;
    /// What the message told and the count has yet to pay. The wheel paid its own as it was spun.
    int m_unpaid = 0;
    /// Until the result is filed, or the end of a show that files none takes its place.
    bool m_toFile = false;
    FHandle<FWidget> m_coins;
    /// Over the dimmed stage while a won bid is celebrated.
    FHandle<ParticleShower> m_rain;
    FHandle<MessagePopup> m_strikeHelpPopup;
    /// From the result until the shade comes down.
    bool m_running = false;
};
