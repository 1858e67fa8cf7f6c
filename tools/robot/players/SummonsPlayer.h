#pragma once

#include "game/rounds/summons/Summons3DScreen.h"
#include "robot/players/OverlayPlayer.h"

/// Sits through the call-down when it means to win, and else skips it.
class SummonsPlayer final : public OverlayPlayer {
public:
    using Screen = Summons3DScreen;
    using OverlayPlayer::OverlayPlayer;

private:
    void playScreen() override
    {
        if (!m_robot.wantsToWin())
            m_robot.click(FPoint{1, 1});
    }
};
