#pragma once

#include "game/pricing/magpie/Game_MagpieScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// It wins by the least that will do, fifty cents under on each item, and loses with a cent for each.
class MagpiePlayer final : public GamePlayer {
public:
    using Screen = Game_MagpieScreen;

    MagpiePlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const auto& item = m_screen.item();
        const int cents = m_robot.wantsToWin() ? std::max(item.product->priceInCents() - 50, 1) : 1;
        if (item.dial->isEnabled() && dialTowards(m_robot, *item.dial, cents))
            m_robot.click(*m_screen.m_confirm);
    }

    Screen& m_screen;
};
