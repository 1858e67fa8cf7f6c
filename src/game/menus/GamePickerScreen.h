#pragma once

#include "bindings/GamePickerScreenBinding.h"
#include "game/widgets/BackgroundLights.h"
#include "game/widgets/ContestantPanel.h"

/// In a multiplayer show, the winner of a bidding round picks one of the four pricing games drawn for the show. Each
/// can be picked once.
class GamePickerScreen final : public GamePickerScreenBinding {
public:
    GamePickerScreen();

    void onPrime() override;
    void onPointerDown(const FPointerEvent& event) override;

private:
    void onGameClicked(int slot) override;

    FHandle<BackgroundLights> m_lights = makeChild<BackgroundLights>(*this);
    FHandle<ContestantPanel> m_contestantPanel = makeChild<ContestantPanel>(*this);
};
