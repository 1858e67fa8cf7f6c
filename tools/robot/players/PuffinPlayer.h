#pragma once

#include "game/pricing/puffin/Game_PuffinScreen.h"
#include "robot/players/GamePlayer.h"

class PuffinPlayer final : public GamePlayer {
public:
    using Screen = Game_PuffinScreen;

    PuffinPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_flipsOffered)
            return;
        const PuffinBoard& board = m_screen.m_board;
        std::array wanted{board.startedSwapped(0), board.startedSwapped(1)};
        if (!m_robot.wantsToWin())
            wanted = {true, !(wanted[0] && wanted[1])};
        for (std::size_t pair = 0; pair < wanted.size(); ++pair) {
            if (board.isFlipped(pair) != wanted[pair]) {
                m_robot.click(m_screen.m_flipHighlights[pair]->button());
                return;
            }
        }
        m_robot.click(*m_screen.m_confirm);
    }

    Screen& m_screen;
};
