#pragma once

#include "game/pricing/nightjar/Game_NightjarScreen.h"
#include "robot/players/GamePlayer.h"

/// To win it pushes until the price stands at the end of the counter; to lose it stops where the last four blocks
/// read something else.
class NightjarPlayer final : public GamePlayer {
public:
    using Screen = Game_NightjarScreen;

    NightjarPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_pushing || !m_screen.m_pushButton->isVisible() || !m_screen.m_pushButton->isEnabled())
            return;
        if (m_screen.m_pushCount < goal())
            m_robot.click(*m_screen.m_pushButton);
        else
            m_robot.click(*m_screen.m_stopButton);
    }

    int goal() const
    {
        const NightjarRow& row = m_screen.m_row;
        if (m_robot.wantsToWin())
            return row.pushesToPrice();
        const int price = m_screen.m_prizeProduct->roundedPrice();
        for (int pushes = NightjarRow::k_firstStop; pushes <= NightjarRow::k_lastPush; ++pushes)
            if (row.numberLeft(pushes) != price)
                return pushes;
        return row.pushesToPrice();
    }

    Screen& m_screen;
};
