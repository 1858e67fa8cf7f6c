#pragma once

#include "game/pricing/pipit/Game_PipitScreen.h"
#include "robot/players/GamePlayer.h"

/// It sees the arrow, hidden or not. To win it stops the window with the arrow in the middle of the band, or as near it
/// as the top of the climb allows; to lose it stops the window before the band has reached the arrow.
class PipitPlayer final : public GamePlayer {
public:
    using Screen = Game_PipitScreen;

    PipitPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_startOffered)
            m_robot.click(*m_screen.m_start);
        if (!m_screen.m_climbing)
            return;
        const PipitBand band = m_screen.band();
        if (!m_robot.wantsToWin()) {
            if (!band.catches(m_screen.arrowY()))
                m_robot.click(*m_screen.m_stop);
            return;
        }
        const PipitBand highest =
            PipitBand::ofWindow(m_screen.markTop(PipitScale::k_marks - 1).y, m_screen.m_window->getHeight());
        if (band.top <= std::max(m_screen.arrowY() - band.height / 2, highest.top))
            m_robot.click(*m_screen.m_stop);
    }

    Screen& m_screen;
};
