#pragma once

#include "game/rounds/granddial/GrandDial3DScreen.h"
#include "robot/players/GamePlayer.h"

/// The wheel cannot be aimed, so wanting to win only makes for sensible choices: the seed decides the round.
class GrandDial3DPlayer final : public GamePlayer {
public:
    using Screen = GrandDial3DScreen;

    GrandDial3DPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    static constexpr int k_goodEnough = 60;
    static constexpr FPoint k_halfPull{0, 90};

    void playGame() override
    {
        if (m_screen.m_choosing) {
            const bool isGood = m_screen.m_rules.current().score >= k_goodEnough;
            m_robot.click(isGood == m_robot.wantsToWin() ? *m_screen.m_stay : *m_screen.m_spinAgain);
        } else if (m_screen.m_grip == Screen::Grip::k_offered) {
            m_robot.wait(600);
            const FPoint middle = m_screen.m_grabArea->getCenter();
            m_robot.drag(middle - k_halfPull, middle + k_halfPull);
        }
    }

    Screen& m_screen;
};
