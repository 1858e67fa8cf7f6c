#pragma once

#include "game/pricing/godwit/Game_GodwitScreen.h"
#include "robot/players/GamePlayer.h"

/// To win it keys in every true digit; to lose it keys in the digit farthest from it.
class GodwitPlayer final : public GamePlayer {
public:
    using Screen = Game_GodwitScreen;

    GodwitPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_asking)
            return;
        const int digit = m_screen.m_board.digit(m_screen.m_board.place());
        const int key = m_robot.wantsToWin() ? digit : (digit <= 5 ? 9 : 1);
        m_robot.click(*m_screen.m_numberButtons[static_cast<std::size_t>(key - 1)]);
    }

    Screen& m_screen;
};
