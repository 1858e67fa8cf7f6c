#pragma once

#include "platform/Geometry.h"

#include <array>
#include <vector>

class FRandom;

// The rules of Sanderling: three pairs of items, in each of which one is offered at half its price, and a board of
// boxes that each right answer thins out.

inline constexpr int k_sanderlingBoxes = 16;
inline constexpr std::size_t k_sanderlingPairs = 3;
inline constexpr std::size_t k_sanderlingItems = 2 * k_sanderlingPairs;
inline constexpr int k_sanderlingPrize = 10000;
/// Paid with the two prices of a pair that is answered right.
inline constexpr int k_sanderlingBonus = 500;

/// Sixteen boxes, one of which holds the prize. Each right answer sends half of those left away, never the prize box;
/// at the end every box but the picked one goes.
class SanderlingBoard {
public:
    /// Draws the prize box and the order in which the others leave.
    explicit SanderlingBoard(FRandom& random);

    int winningBox() const { return m_winningBox; }
    int boxesLeft() const { return m_boxesLeft; }
    bool isRemoved(int box) const { return m_removed.at(static_cast<std::size_t>(box)); }

    /// Half of the boxes left, rounded up, in the order in which they leave.
    std::vector<int> removeHalfOfBoxes();
    /// All the others, in their order, and the prize box last unless it is the one picked.
    std::vector<int> removeAllBut(int picked);

private:
    std::vector<int> m_losingBoxes;
    std::array<bool, k_sanderlingBoxes> m_removed{};
    int m_winningBox = 0;
    int m_boxesLeft = k_sanderlingBoxes;
};

/// The whole-dollar prices of a pair of items, and the prices offered: one item's own, the other's halved.
struct SanderlingPair {
    std::array<int, 2> prices{};
    std::array<int, 2> offered{};
    std::size_t halfPriceItem = 0;
};

/// Half of a whole-dollar price, halves rounded up.
int halfOfferFor(int dollars);
SanderlingPair offerSanderlingPair(std::array<float, 2> prices, std::size_t halfPriceItem);
SanderlingPair dealSanderlingPair(std::array<float, 2> prices, FRandom& random);
/// What a right answer pays at once: both prices and the bonus, without the cents of the sum.
int sanderlingPayment(std::array<float, 2> prices);

/// The rectangle of a glow round a label: wider by `byWidth` of its width on each side, and taller by `byHeight` of its
/// height above and below, cut to whole pixels.
FRect glowAround(const FRect& label, float byWidth, float byHeight);
