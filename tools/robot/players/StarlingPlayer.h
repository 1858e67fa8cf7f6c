#pragma once

#include "game/pricing/starling/Game_StarlingScreen.h"
#include "robot/players/GamePlayer.h"

class StarlingPlayer final : public GamePlayer {
public:
    using Screen = Game_StarlingScreen;

    StarlingPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_choosing)
            return;
        const std::size_t realSide = m_screen.m_deal.realSide;
        m_robot.click(m_screen.m_highlights[m_robot.wantsToWin() ? realSide : 1 - realSide]->button());
    }

    Screen& m_screen;
};
