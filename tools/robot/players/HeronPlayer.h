#pragma once

#include "game/pricing/heron/Game_HeronScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// It wins with a total of exactly 8000, and loses with the largest cheque there is.
class HeronPlayer final : public GamePlayer {
public:
    using Screen = Game_HeronScreen;

    HeronPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const int cheque = m_robot.wantsToWin() ? 8000 - static_cast<int>(m_screen.m_prizeProduct->price) : 9999;
        if (m_screen.m_dial->isEnabled() && dialTowards(m_robot, *m_screen.m_dial, cheque))
            m_robot.click(*m_screen.m_sign);
    }

    Screen& m_screen;
};
