#pragma once

#include "bindings/Game_StarlingScreenBinding.h"
#include "game/screen/FalsePrice.h"
#include "game/widgets/BlinkingButton.h"

enum class StarlingPhase { k_rules, k_invitation, k_choice, k_suspense, k_reveal, k_verdict, k_end };

/// One prize, two price cards. Picking the real price wins the prize.
class Game_StarlingScreen final : public PhasedGame<Game_StarlingScreenBinding, StarlingPhase> {
public:
    Game_StarlingScreen();

private:
    friend class StarlingPlayer;
    friend class StarlingPlayTest;
    using enum StarlingPhase;

    void startGame() override;
    void runPhase(StarlingPhase phase) override;

    void offerCards();
    void chooseSide(std::size_t side);
    void revealPrice();
    void startExitSlide();

    PricePair m_deal;
    std::array<FHandle<BlinkingButton>, 2> m_highlights;
    bool m_choosing = false;
    bool m_won = false;
};
