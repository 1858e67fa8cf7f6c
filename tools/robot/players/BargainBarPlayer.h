#pragma once

#include "game/rounds/bargain/BargainBarScreen.h"
#include "robot/players/GamePlayer.h"

/// There is nothing to play: the run is over when the host has had the last word.
class BargainBarPlayer final : public GamePlayer {
public:
    using Screen = BargainBarScreen;

    BargainBarPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const DialogueBox& box = *m_screen.dialogueBox();
        if (!box.isWaiting() && box.typedText() == textOf(m_screen.m_startedText))
            m_robot.finish();
    }

    Screen& m_screen;
};
