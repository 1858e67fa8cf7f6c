#pragma once

#include "game/pricing/ibis/Game_IbisScreen.h"
#include "robot/players/GamePlayer.h"

/// To win it lifts the pairs; to lose it lifts decoys until the fourth.
class IbisPlayer final : public GamePlayer {
public:
    using Screen = Game_IbisScreen;

    IbisPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_inputEnabled)
            return;
        const IbisBoard& board = m_screen.m_board;
        for (std::size_t panel = 0; panel < k_ibisPanels; ++panel) {
            if (!board.isLifted(panel) && (board.kindOf(panel) != IbisPick::k_decoy) == m_robot.wantsToWin()) {
                m_robot.click(m_screen.m_panelButtons[panel]->button());
                return;
            }
        }
    }

    Screen& m_screen;
};
