#pragma once

#include "game/pricing/plover/Game_PloverScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// It bids a dollar too much before each right bid. To lose, it gives up on the second product.
class PloverPlayer final : public GamePlayer {
public:
    using Screen = Game_PloverScreen;

    PloverPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (!m_screen.m_running) {
            m_robot.click(*m_screen.m_bid);
            return;
        }
        const bool hasMissed = m_screen.m_lowerLamp->isVisible();
        if (hasMissed && m_screen.current() > 0 && !m_robot.wantsToWin())
            return;
        const int price = static_cast<int>(m_screen.m_lots[m_screen.current()]->price);
        if (dialTowards(m_robot, *m_screen.m_dial, hasMissed ? price : price + 1))
            m_robot.click(*m_screen.m_bid);
    }

    Screen& m_screen;
};
