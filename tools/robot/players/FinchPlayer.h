#pragma once

#include "game/pricing/finch/Game_FinchScreen.h"
#include "robot/players/GamePlayer.h"

/// To win it puts the right price on every item and climbs the whole ladder; to lose it takes the decoy, or another
/// wrong price once the decoy has been used.
class FinchPlayer final : public GamePlayer {
public:
    using Screen = Game_FinchScreen;

    FinchPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_offering) {
            m_robot.click(*m_screen.m_continueButton);
            return;
        }
        if (!m_screen.m_choosing)
            return;
        // The decoy first, while it is free; any other wrong price after it.
        const int cents = m_screen.m_items[m_screen.m_level]->priceInCents();
        for (std::size_t button = k_finchButtons; button-- > 0;) {
            if (!m_screen.m_used[button] && (m_screen.m_deal.cents[button] == cents) == m_robot.wantsToWin()) {
                m_robot.click(*m_screen.m_priceButtons[button]);
                return;
            }
        }
    }

    Screen& m_screen;
};
