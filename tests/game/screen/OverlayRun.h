#pragma once

#include "game/screen/OverlayScreen.h"
#include "game_harness/GameRun.h"

/// The game on an empty screen that has the overlay, with the dialogue box docked.
struct OverlayRun : GameRun {
    struct Screen final : OverlayScreen {
        void onPrime() override
        {
            OverlayScreen::onPrime();
            m_dialogueBox->resetPlacement();
            m_dialogueBox->setPlacementAtOnce(DialogueBox::k_docked);
        }
    };

    using GameRun::GameRun;

    void openMenu()
    {
        click(*screen.m_pause);
        advance(200);
    }

    Screen& screen = show<Screen>(k_screenStarling);
    DialogueBox& box = *screen.dialogueBox();
};
