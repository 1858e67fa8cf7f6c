#pragma once

#include "bindings/Game_GodwitScreenBinding.h"
#include "game/pricing/godwit/GodwitRules.h"
#include "game/widgets/Timeline.h"

enum class GodwitPhase {
    k_tokens,
    k_start,
    k_firstDigit,
    // For each of the four digits
    k_ask,
    k_reaction,
    k_reveal,
    k_judge,
    k_goodReveal,
    k_badReveal,
    k_afterReveal,
    k_payTokens,
    k_lost,
    k_won,
};

/// A car whose price has five digits behind shutters. The first is given; the player guesses the other four with
/// seven tokens, and each guess costs its difference from the true digit. One token left at the end wins the car.
class Game_GodwitScreen final : public PhasedGame<Game_GodwitScreenBinding, GodwitPhase> {
public:
    Game_GodwitScreen();

private:
    friend class GodwitPlayer;
    friend class GodwitPlayTest;
    using enum GodwitPhase;
    using Comment = GodwitBoard::Comment;

    void startGame() override;
    void runPhase(GodwitPhase phase) override;
    void onNumberButtonsClicked(int index) override { chooseDigit(index + 1); }

    GodwitBoard dealBoard();
    /// The price's digits, logged and laid under their covers.
    void splitPrice();
    std::array<FHandle<FWidget>, 3> tokenParts() const { return {m_tokenImage, m_tokenCountLabel, m_timesLabel}; }
    void showTokens();
    void moveCover(Step next);
    void askForDigit();
    void chooseDigit(int digit);
    void judge();
    void commentOnGood();
    void commentOnBad();
    void afterReveal();
    void payTokens();
    void setNumberButtonsVisible(bool visible);
    void countTokensUp(Step done);
    void countTokensDown(Step done);
    void showCount(int count);
    void putTokensAway();
    void loseCar();
    void winCar();

    GodwitBoard m_board = dealBoard();
    /// The shutter that lifts next; the one before it stays up until the next question.
    std::size_t m_coverIndex = 0;
    int m_guess = 0;
    int m_revealed = 0;
    int m_shownCount = 0;
    bool m_asking = false;
    FHandle<Timeline> m_count = makeEffect<Timeline>(*this);
};
