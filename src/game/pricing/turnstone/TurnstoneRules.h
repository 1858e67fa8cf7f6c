#pragma once

#include <array>
#include <cstddef>

class FRandom;

/// Thirty face-down cards of four kinds: shells, crabs and starfish, and two golden cards. The player draws two, and
/// one more for each of three small items priced within ten dollars. The cards are then turned in the order drawn:
/// a golden card wins the prize, and so does one of each of the other three kinds. Before each turn the player may
/// take $1,000 for every card still face down instead.
enum TurnstoneKind { k_shell, k_crab, k_starfish, k_goldenCard, k_turnstoneKinds };

inline constexpr std::size_t k_turnstoneCards = 30;
inline constexpr std::array k_turnstoneKindCounts{11, 11, 6, 2};
inline constexpr std::size_t k_turnstoneItems = 3;
/// Two to start, and one for each item priced close enough.
inline constexpr std::size_t k_turnstoneFirstDraws = 2;
inline constexpr std::size_t k_turnstoneMostDraws = k_turnstoneFirstDraws + k_turnstoneItems;
/// A guess this many whole dollars off still earns a card.
inline constexpr int k_turnstoneReach = 10;
inline constexpr int k_turnstoneCashPerCard = 1000;

using TurnstoneDeal = std::array<TurnstoneKind, k_turnstoneCards>;

/// Card by card, each kind as likely as the cards of it that are left.
TurnstoneDeal dealTurnstone(FRandom& random);

/// Whole dollars between the guess and the price, with the cents cut off only after the difference is taken: 35
/// against $24.99 is 10.01 off, and counts as 10.
int turnstoneDistance(int guess, float price);
inline bool isWithinReach(int distance)
{
    return distance <= k_turnstoneReach;
}

/// The cards turned so far.
class TurnstoneHand {
public:
    enum class Turn { k_goOn, k_goldenCard, k_oneOfEach };

    /// A kind already turned adds nothing.
    Turn turn(TurnstoneKind kind);
    bool hasTurned(TurnstoneKind kind) const { return (m_kinds & bit(kind)) != 0; }

private:
    static constexpr unsigned bit(TurnstoneKind kind) { return 1u << static_cast<unsigned>(kind); }

    unsigned m_kinds = 0;
};
