#pragma once

#include "bindings/GamePickerScreenBinding.h"
#include "game/model/show/Show.h"
#include "game/widgets/BackgroundLights.h"
#include "game/widgets/ContestantPanel.h"

#include <array>

/// In a multiplayer show, the winner of a bidding round picks one of the four pricing games drawn for the show. Each
/// can be picked once.
class GamePickerScreen final : public GamePickerScreenBinding {
public:
    GamePickerScreen();

    void onPrime() override;
    void onPointerDown(const FPointerEvent& event) override;

    /// Plays the game shown in the given slot (0 to 3), which is then used.
    void pickGame(int slot) override;

private:
    FHandle<BackgroundLights> m_lights = makeChild<BackgroundLights>(*this);
    FHandle<ContestantPanel> m_contestantPanel = makeChild<ContestantPanel>(*this);
    /// The game shown in each slot, as set when the screen was last shown.
    std::array<ScreenId, Show::k_multiplayerRounds> m_offeredGames{};
};
