#pragma once

#include "game_harness/GameRun.h"
#include "robot/Player.h"
#include "robot/RobotOptions.h"

#include <functional>
#include <set>

/// Plays the real game under the manual clock, by pointer and keys alone, and fails at the first thing that a player
/// would stumble over. The same options give the same run.
class MixRecorder;
class PricingGameScreen;

class Robot {
public:
    explicit Robot(RobotOptions options, GameRun::MakeDevice makeDevice = {});

    /// Plays until the goal is reached. A failure when the game fails, stalls, or shows a faulty text.
    void play();
    /// One line of JSON.
    std::string report() const;
    /// The line of a run in which the game could not even start, its archives failing, say.
    static std::string reportOfNoRun();
    /// For the report of a failure.
    std::string whereabouts() const;

    /// The rest is for players.
    const RobotOptions& options() const { return m_options; }
    GameRun& game() { return m_game; }
    /// The robot's own dice; the game's are not disturbed.
    FRandom& random() { return m_random; }
    /// Whether to win on this screen.
    bool wantsToWin() const { return m_wantsToWin; }
    /// How often the robot has come to a screen, this visit included.
    int visitsTo(ScreenId screen) const;

    /// Whether the widget is shown, uncovered in its middle and, if it is a button, enabled.
    bool canClick(const FWidget& widget) const;
    /// In its middle; false, and nothing done, when it cannot be clicked there.
    bool click(const FWidget& widget);
    void click(FPoint position);
    /// A failure, naming what stands over it, when the press would not reach `meant` there.
    void click(FPoint position, const FWidget& meant);
    void press(FPoint position);
    void movePointer(FPoint position);
    void release(FPoint position);
    void drag(FPoint from, FPoint to, int frames = 8);
    void pressKey(KeyCode key);
    void type(std::wstring_view text);
    void wait(int milliseconds);

    /// Keeps a picture of this moment, if pictures were asked for. Each new text and each action gets one unasked.
    void shoot();
    void noteResult(const GameResult& result) { m_results.push_back(result); }
    const std::vector<GameResult>& results() const { return m_results; }
    /// The games whose prizes the contestant had won and looked at before the run began: they are not new when won
    /// again. A prize won before but never looked at is still new.
    std::set<ScreenId>& seenBefore() { return m_seenBefore; }
    /// The goal is reached.
    void finish() { m_finished = true; }
    /// Called at each look that the robot takes at a screen, after each action and between its glances.
    void setWatcher(std::function<void()> watcher) { m_onLook = std::move(watcher); }

private:
    struct VisitEnded {};

    /// What the process holds between two runs, which should not grow from one to the next.
    std::string holdings() const;
    void visit(ScreenId id, FScreen& screen);
    void watch();
    void monkeyAround(const Player& player);
    void pressAnyKey(FPoint position);
    template <class Action>
    void act(Action action);
    FPoint middleOf(const FWidget& widget) const;

    RobotOptions m_options;
    /// Before the game, which makes it.
    MixRecorder* m_mix = nullptr;
    GameRun m_game;
    FRandom m_random;
    bool m_finished = false;
    bool m_succeeded = false;
    std::vector<ScreenId> m_screens;
    std::vector<GameResult> m_results;
    std::set<ScreenId> m_seenBefore;
    int m_shots = 0;

    /// Of the current visit.
    FLifeWatch m_screenLife;
    const Player* m_player = nullptr;
    int m_progress = 0;
    /// Read while the visit lasts, since the screen is gone by the time its sums are checked.
    const PricingGameScreen* m_visitedGame = nullptr;
    int m_paidAtOnce = 0;
    bool m_wantsToWin = true;
    std::set<std::string> m_seen;
    std::function<void()> m_onLook;
    std::string m_signature;
    std::int64_t m_lastProgress = 0;
    std::int64_t m_lastChange = 0;
    std::int64_t m_lastShot = 0;
    /// What the last click on a widget that is shown could not reach, and why: told if the game then stalls.
    std::string m_unreached;
};
