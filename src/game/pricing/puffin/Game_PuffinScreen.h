#pragma once

#include "bindings/Game_PuffinScreenBinding.h"
#include "game/pricing/puffin/PuffinBoard.h"
#include "game/widgets/BlinkingButton.h"

enum class PuffinPhase { k_rules, k_invitation, k_flipping, k_uncover, k_price, k_end };

/// The prize's price with one or both of its pairs of digits swapped. Flipping the right ones back wins the prize.
class Game_PuffinScreen final : public PhasedGame<Game_PuffinScreenBinding, PuffinPhase> {
public:
    Game_PuffinScreen();

private:
    friend class PuffinPlayer;
    friend class PuffinPlayTest;
    using enum PuffinPhase;

    void startGame() override;
    void runPhase(PuffinPhase phase) override;
    void onConfirm(FButton&) override;

    PuffinBoard dealBoard();
    void startFlipping();
    void offerFlips(bool offered);
    void flipPair(std::size_t pair);
    void turnPair(std::size_t pair, bool edgeOn, Step next);
    void showPair(std::size_t pair);
    void announcePrice();

    PuffinBoard m_board = dealBoard();
    std::array<FHandle<FAssetProxy>, 2 * PuffinBoard::k_pairs> m_shownFrames;
    std::array<FHandle<BlinkingButton>, PuffinBoard::k_pairs> m_flipHighlights;
    /// The pair's card and its two digits.
    std::array<FHandle<FRectEffect>, 3> m_flipTweens;
    std::array<FRect, 3> m_flipHomes;
    bool m_flipsOffered = false;
};
