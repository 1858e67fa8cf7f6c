#pragma once

#include "game/rounds/summons/Summons3DScreen.h"
#include "robot/players/OverlayPlayer.h"

/// Sits through the call-down, which takes no input.
class SummonsPlayer final : public OverlayPlayer {
public:
    using Screen = Summons3DScreen;
    using OverlayPlayer::OverlayPlayer;
};
