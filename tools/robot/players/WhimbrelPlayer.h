#pragma once

#include "game/pricing/whimbrel/Game_WhimbrelScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "robot/players/GamePlayer.h"

/// It draws whenever the bag is offered. To win it puts each digit in its square; to lose it always picks an open
/// square that is wrong, so that no digit is ever placed and the strikes come.
class WhimbrelPlayer final : public GamePlayer {
public:
    using Screen = Game_WhimbrelScreen;

    WhimbrelPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_drawEnabled) {
            m_robot.click(m_screen.m_drawPrompt->button());
            return;
        }
        if (!m_screen.m_squaresEnabled)
            return;
        const WhimbrelBag& bag = m_screen.m_bag;
        const int digit = bag.tileValue(m_screen.m_tile);
        for (std::size_t square = 1; square < k_whimbrelSquares; ++square) {
            if (bag.isOpen(square) && (bag.digit(square) == digit) == m_robot.wantsToWin()) {
                m_robot.click(m_screen.m_squareGlows[square]->button());
                return;
            }
        }
    }

    Screen& m_screen;
};
