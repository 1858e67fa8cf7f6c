#pragma once

#include "game/screen/GameScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ContestantWidget.h"
#include "game_harness/GameRun.h"
#include "game_harness/Heard.h"
#include "support/Changes.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

/// What a game's test notes at every frame while it waits for the game to come somewhere: every effect that starts,
/// the contestant's moods, each once as it came, and whatever the test looks at of its own.
///
///     bool lit = false;
///     Watch watch(game, screen, [&] { lit = lit || screen.m_lamp->isVisible(); });
///     ASSERT_TRUE(watch.until([&] { return screen.isFinished(); }));
///     EXPECT_EQ(watch.heard.count(screen.m_lampSound), 4);
///     EXPECT_TRUE(watch.showed(k_moodClap));
class Watch {
public:
    Watch(GameRun& game, const GameScreen& screen, std::function<void()> look = {})
        : heard(game.application().sound()),
          m_game(&game),
          m_contestant(&screen.contestantPanel()->contestant()),
          m_look(std::move(look))
    {
    }

    /// Steps the game a frame at a time, looking before each, until `done` holds; false if it does not in time.
    bool until(const std::function<bool()>& done, int timeoutMs = 90'000)
    {
        return m_game->runUntil(
            [&] {
                look();
                return done();
            },
            timeoutMs);
    }
    void look()
    {
        heard.look();
        noteChange(m_moods, m_contestant->mood());
        if (m_look)
            m_look();
    }

    /// Since the moods were last forgotten, the one showing then first.
    const std::vector<Mood>& moods() const { return m_moods; }
    bool showed(Mood mood) const { return std::ranges::find(m_moods, mood) != m_moods.end(); }
    void forgetMoods() { m_moods.clear(); }

    EffectsHeard heard;

private:
    GameRun* m_game;
    const ContestantWidget* m_contestant;
    std::function<void()> m_look;
    std::vector<Mood> m_moods;
};
