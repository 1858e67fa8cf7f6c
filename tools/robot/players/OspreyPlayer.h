#pragma once

#include "game/pricing/osprey/Game_OspreyScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// To win it guesses three dollars off each item, and climbs nine steps; to lose, thirteen, and falls on the second.
class OspreyPlayer final : public GamePlayer {
public:
    using Screen = Game_OspreyScreen;

    OspreyPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const DigitDisplay& dial = *m_screen.m_dial;
        if (!dial.isEnabled())
            return;
        const int price = m_screen.m_smallPrizes[m_screen.m_current]->roundedPrice();
        const int guess = m_robot.wantsToWin() ? (price > 3 ? price - 3 : price + 3) : price + 13;
        if (dialTowards(m_robot, dial, guess))
            m_robot.click(*m_screen.m_submit);
    }

    Screen& m_screen;
};
