#pragma once

#include "game/menus/GamePickerScreen.h"
#include "robot/players/OverlayPlayer.h"

/// Picks any game that is left.
class GamePickerPlayer final : public OverlayPlayer {
public:
    using Screen = GamePickerScreen;

    GamePickerPlayer(Robot& robot, Screen& screen) : OverlayPlayer(robot, screen), m_screen(screen) {}

private:
    void playScreen() override
    {
        // Reads the choices first, and is seen to.
        m_robot.wait(k_readingMs);
        m_robot.click(*m_screen.m_games.at(m_robot.random().random(0, Show::k_multiplayerRounds - 1)));
    }

    static constexpr int k_readingMs = 700;

    Screen& m_screen;
};
