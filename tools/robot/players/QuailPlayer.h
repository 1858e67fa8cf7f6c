#pragma once

#include "game/pricing/quail/Game_QuailScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "robot/players/GamePlayer.h"

/// It knows the combination: to win it turns each dial to its digit of the price, to lose each to the next digit,
/// which keeps the three different. Then it tries the handle.
class QuailPlayer final : public GamePlayer {
public:
    using Screen = Game_QuailScreen;

    QuailPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_inputEnabled || !m_robot.canClick(*m_screen.m_open) ||
            std::ranges::count(m_screen.m_turning, true))
            return;
        const QuailLock& lock = m_screen.m_lock;
        for (std::size_t dial = 0; dial < QuailLock::k_dials; ++dial) {
            const int wanted = (lock.rightPosition(dial) + (m_robot.wantsToWin() ? 0 : 1)) % 3;
            if (lock.position(dial) != wanted) {
                m_robot.click(m_screen.m_dialButtons[dial]->button());
                return;
            }
        }
        m_robot.click(*m_screen.m_open);
    }

    Screen& m_screen;
};
