#pragma once

#include "game/rounds/results/ResultsScreen.h"
#include "robot/players/GamePlayer.h"

/// Watches the count, and leaves for the hub at the end of the show.
class ResultsPlayer final : public GamePlayer {
public:
    using Screen = ResultsScreen;

    ResultsPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

    bool isOffLimits(const FWidget& widget) const override
    {
        return &widget == m_screen.m_playAgain.get() || GamePlayer::isOffLimits(widget);
    }

private:
    void playGame() override
    {
        if (m_robot.click(*m_screen.m_leaveShow) && m_robot.options().goal == Goal::k_screen)
            m_robot.finish();
    }

    Screen& m_screen;
};
