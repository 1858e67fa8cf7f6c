#pragma once

#include "bindings/Game_WarblerScreenBinding.h"
#include "game/pricing/warbler/WarblerRules.h"

#include <optional>

class BlinkingButton;

enum class WarblerPhase { k_rules, k_choice, k_suspense, k_reveal, k_verdict };

/// The prize's price sung with one digit too many. The contestant takes out one of the three middle digits, the digits
/// before it close up, and the real price comes out from behind its curtain: taking out the extra digit wins the prize.
class Game_WarblerScreen final : public PhasedGame<Game_WarblerScreenBinding, WarblerPhase> {
public:
    Game_WarblerScreen();

private:
    friend class WarblerPlayer;
    friend class WarblerPlayTest;
    using enum WarblerPhase;

    void startGame() override;
    void runPhase(WarblerPhase phase) override;

    WarblerSong singSong();
    void showSong();
    void makeGlows();

    void offerDigits();
    void takeOut(int place);
    void closeUp();
    void openCurtains();
    void judge();

    WarblerSong m_song = singSong();
    /// The place of the digit taken out, or none yet.
    std::optional<int> m_taken;
    bool m_choosing = false;
    std::array<FPoint, WarblerSong::k_places> m_digitHomes{};
    std::array<FPoint, WarblerSong::k_places> m_tileHomes{};

    /// One for each of the three middle digits, and the row's own, which blinks for them all.
    std::array<FHandle<BlinkingButton>, 3> m_digitGlows;
    FHandle<BlinkingButton> m_rowGlow;
    std::array<FHandle<FRectEffect>, 2> m_curtainPulls;
};
