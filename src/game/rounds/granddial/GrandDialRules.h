#pragma once

#include "game/model/players/Profile.h"

class FRandom;

/// One contestant at the wheel.
struct GrandDialPlayer {
    FHandle<Profile> profile;
    /// The total of the turn; 0 after going over.
    int score = 0;
    /// Not so for those who sit a spin-off out.
    bool inPlay = true;
    /// No second spin is left to take or refuse.
    bool done = false;
    bool bonusEarned = false;
    bool bonusPlayed = false;
};

/// The wheel round. Each contestant spins once or twice, and the total nearest to 100 without going over wins. Exactly
/// 100 pays, and earns a bonus spin. Those who tie spin off, once each; after a tie at 100 that is their bonus spin
/// too.
///
/// After each spin: `addSpin`, `collectPrize`, `judge`. When the verdict leaves no spin to take: `endTurn`.
class GrandDialRules {
public:
    static constexpr int k_limit = 100;
    static constexpr int k_hundredPrize = 1000;
    static constexpr int k_smallBonus = 10'000;
    static constexpr int k_greatBonus = 25'000;

    enum class Stage { k_turns, k_spinOff, k_bonusSpin };
    enum class Verdict { k_over, k_mustSpinAgain, k_mayChoose, k_leads, k_ties, k_out };
    enum class Next { k_turn, k_spinOff, k_spinOffAtHundred, k_bonusSpin, k_everyoneAgain, k_end };

    /// In turn order; at least one.
    explicit GrandDialRules(const ProfileList& contestants);

    Stage stage() const { return m_stage; }
    const GrandDialPlayer& current() const { return m_players[m_current]; }
    bool isFirstTurn() const { return m_current == 0; }
    bool isLastTurn() const { return waiting().empty(); }
    /// Those who are still to spin, in order.
    ProfileList waiting() const;
    /// Those with the best total of the turns that have ended, and that total.
    const ProfileList& leaders() const { return m_leaders; }
    int leadingScore() const { return m_leadingScore; }
    bool isBehind() const { return current().score < m_leadingScore; }
    /// A computer leads alone, and no human is left to answer it.
    bool isHumanBeaten() const;
    /// The round is won with the best grade when this is above 0.
    int bonusPrize() const { return m_bonusPrize; }

    void addSpin(int value) { m_players[m_current].score += value; }
    /// The dollars that the spin has earned, once.
    int collectPrize();
    Verdict judge();

    /// The two answers to `k_mayChoose`.
    void spinAgain() { m_players[m_current].done = true; }
    Verdict stay();
    bool wouldComputerStay(FRandom& random) const;

    /// Moves on to whoever spins next, and tells why they do.
    Next endTurn();

private:
    void noteLeader();
    Next endStage();
    void restartWithLeaders(Stage stage);

    std::vector<GrandDialPlayer> m_players;
    std::size_t m_current = 0;
    Stage m_stage = Stage::k_turns;
    ProfileList m_leaders;
    int m_leadingScore = 0;
    int m_bonusPrize = 0;
};
