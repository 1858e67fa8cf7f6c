#pragma once

#include "game/app/Crowd.h"
#include "game/app/SpokenLine.h"
#include "game/screen/DialogueBox.h"
#include "game/screen/PricingGameScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ContestantWidget.h"
#include "game_harness/GameRun.h"
#include "support/Changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

/// What a pricing game plays and shows about the moment it is won or lost, taken a frame at a time.
struct Cues {
    /// When each tick played, by the game's clock.
    std::vector<std::int64_t> tickTimesMs;
    /// The contestant's moods, each once as it came.
    std::vector<Mood> moods;
    /// Each text that the dialogue box typed to its end, once as it came.
    std::vector<std::wstring> lines;
    /// The level of the applause a second after the moment: still up for a win that the crowd settles into,
    /// down again when it was only raised for a time, or never raised.
    int applauseAfterASecond = 0;

    int ticks() const { return static_cast<int>(tickTimesMs.size()); }
    /// Whether each tick came so long after the one before it, to within a frame: the timer is looked at once a frame.
    bool ticksEvery(int gapMs) const
    {
        for (std::size_t tick = 1; tick < tickTimesMs.size(); ++tick) {
            const std::int64_t gap = tickTimesMs[tick] - tickTimesMs[tick - 1];
            if (std::abs(gap - gapMs) >= ApplicationDriver::k_frameMs)
                return false;
        }
        return true;
    }
    bool showed(Mood mood) const { return std::ranges::find(moods, mood) != moods.end(); }
    bool said(const SpokenLine& line) const { return std::ranges::find(lines, *line.text) != lines.end(); }
    /// Whether a big win's mood came and never a big loss's, with the crowd still cheering a second after, or the
    /// other way round for a loss.
    testing::AssertionResult endedBig(bool won) const
    {
        const Mood shown = won ? k_moodWinBig : k_moodLoseBig;
        const Mood other = won ? k_moodLoseBig : k_moodWinBig;
        if (!showed(shown))
            return testing::AssertionFailure() << "no mood " << shown;
        if (showed(other))
            return testing::AssertionFailure() << "also mood " << other;
        if ((applauseAfterASecond >= Crowd::k_cheeringLevel) != won)
            return testing::AssertionFailure() << "applause " << applauseAfterASecond << " a second after";
        return testing::AssertionSuccess();
    }
};

/// Adds the box's text to `lines` once it is typed to its end, unless it is the last of them already.
inline void noteTypedLine(const DialogueBox& box, std::vector<std::wstring>& lines)
{
    if (!box.isTyping() && !box.typedText().empty())
        noteChange(lines, box.typedText());
}

/// Each text that the dialogue box typed to its end, once as it came, from now until `until` holds.
inline std::vector<std::wstring> linesUntil(GameRun& game, const PricingGameScreen& screen,
                                            const std::function<bool()>& until, int timeoutMs = 120'000)
{
    std::vector<std::wstring> lines;
    const bool came = game.runUntil(
        [&] {
            noteTypedLine(*screen.dialogueBox(), lines);
            return until();
        },
        timeoutMs);
    if (!came)
        throw std::runtime_error("The game did not come so far in time");
    return lines;
}

/// Steps the game for as long as `line` is in the host's box, or about to be: it must come to be written out in full,
/// and then stand at least as long as a finished line does before another takes its place.
inline testing::AssertionResult standsWrittenOut(GameRun& game, const DialogueBox& box, std::wstring_view line,
                                                 int timeoutMs = 10'000)
{
    const auto isUp = [&] { return !box.typedText().empty() && line.starts_with(box.typedText()); };
    if (!game.runUntil(isUp, timeoutMs))
        return testing::AssertionFailure() << "never said";
    std::optional<std::int64_t> writtenOutAt;
    const bool gone = game.runUntil(
        [&] {
            if (!writtenOutAt && box.typedText() == line && !box.isTyping())
                writtenOutAt = game.now();
            return !isUp();
        },
        timeoutMs);
    if (!gone)
        return testing::AssertionFailure() << "still up after " << timeoutMs << " ms";
    if (!writtenOutAt)
        return testing::AssertionFailure() << "cut off while written";
    if (const std::int64_t stood = game.now() - *writtenOutAt; stood < LineOptions().closeDelayMs)
        return testing::AssertionFailure() << "stood written out for " << stood << " ms";
    return testing::AssertionSuccess();
}

/// Whether one of the lines is among those said.
inline bool saidAnyOf(const std::vector<std::wstring>& said, std::span<const SpokenLine> lines)
{
    return std::ranges::any_of(
        lines, [&](const SpokenLine& line) { return std::ranges::find(said, *line.text) != said.end(); });
}

/// Does what brings the moment on, if anything, then steps the game a frame at a time until the moment has come, a
/// second has gone by since and the ticks, if any, have ended.
inline Cues watchCues(GameRun& game, const PricingGameScreen& screen, const std::function<bool()>& momentCame,
                      const std::function<void()>& act = {}, int timeoutMs = 120'000)
{
    constexpr int k_applauseCheckMs = 1000;
    const GameSound& sound = game.application().sound();
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    Cues cues;
    int ticksSeen = sound.ticksPlayed();
    const std::int64_t start = game.now();
    if (act)
        act();
    std::optional<std::int64_t> moment;
    bool applauseHeard = false;
    while (!moment || !applauseHeard || sound.isTicking()) {
        const std::int64_t now = game.now();
        if (now - start > timeoutMs)
            throw std::runtime_error("The moment did not come in time");
        for (; ticksSeen < sound.ticksPlayed(); ++ticksSeen)
            cues.tickTimesMs.push_back(now);
        noteChange(cues.moods, contestant.mood());
        noteTypedLine(*screen.dialogueBox(), cues.lines);
        if (!moment && momentCame())
            moment = now;
        if (moment && !applauseHeard && now - *moment >= k_applauseCheckMs) {
            cues.applauseAfterASecond = game.application().crowd().applauseLevel();
            applauseHeard = true;
        }
        game.frame();
    }
    return cues;
}
