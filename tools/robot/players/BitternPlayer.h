#pragma once

#include "game/pricing/bittern/Game_BitternScreen.h"
#include "robot/players/GamePlayer.h"

/// It knows what the bittern hides. To lose, it picks the first digit that is not that, where there is one.
class BitternPlayer final : public GamePlayer {
public:
    using Screen = Game_BitternScreen;

    BitternPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_choosing)
            return;
        const BitternRoad& road = m_screen.m_road;
        const std::size_t pick = m_screen.pick();
        const auto choice = road.findChoice(pick, m_robot.wantsToWin()).value_or(0);
        m_robot.click(*m_screen.m_choices[choice]);
    }

    Screen& m_screen;
};
