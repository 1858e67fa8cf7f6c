#pragma once

#include "game/pricing/warbler/Game_WarblerScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "robot/players/GamePlayer.h"

/// It knows where the extra digit is: to win it takes that one out, and to lose the middle digit next to it.
class WarblerPlayer final : public GamePlayer {
public:
    using Screen = Game_WarblerScreen;

    WarblerPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_choosing)
            return;
        const int extra = m_screen.m_song.extraPlace;
        const int place = m_robot.wantsToWin() ? extra : extra == WarblerSong::k_lastChoice ? extra - 1 : extra + 1;
        m_robot.click(m_screen.m_digitGlows[place - WarblerSong::k_firstChoice]->button());
    }

    Screen& m_screen;
};
