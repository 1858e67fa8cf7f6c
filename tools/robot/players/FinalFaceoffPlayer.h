#pragma once

#include "game/rounds/final/FinalFaceoffScreen.h"
#include "game/screen/PrizeReveal.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// Keeps the first package and bids its value to win; passes it and bids a dollar too much to lose.
class FinalFaceoffPlayer final : public GamePlayer {
public:
    using Screen = FinalFaceoffScreen;

    FinalFaceoffPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const bool toWin = m_robot.wantsToWin();
        if (m_screen.m_decisionDesk->isVisible()) {
            m_robot.wait(600);
            m_robot.click(toWin ? *m_screen.m_keepButton : *m_screen.m_passButton);
        } else if (m_screen.m_bidEntry->isEnabled()) {
            const int value = m_screen.packageLeader(m_screen.active().package)->roundedPrice();
            if (dialTowards(m_robot, *m_screen.m_bidEntry, toWin ? value : value + 1))
                m_robot.click(*m_screen.m_submitButton);
        } else {
            m_robot.click(m_screen.m_prizeReveal->skipButton());
        }
    }

    Screen& m_screen;
};
