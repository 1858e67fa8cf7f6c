#pragma once

#include <array>
#include <vector>

class FRandom;

inline constexpr std::size_t k_egretProducts = 4;
inline constexpr std::array k_egretGrandPrizes{20000, 30000, 40000};
/// For a whole order from the cheapest to the dearest.
inline constexpr int k_egretBonus = 500;

/// A grand prize for the putt, drawn anew for each play.
int drawEgretGrandPrize(FRandom& random);

/// How the slots, from the first to the last, read once their prices are known. The first slot always pays; each one
/// after it pays while its price is higher than the one before, and the first that is not ends the reveal. The slots
/// paid are the putt's level: the more of them, the shorter the putt.
class EgretOrder {
public:
    /// The prices of the products in slots 1 to 4, in cents.
    explicit EgretOrder(const std::array<int, k_egretProducts>& slotCents);

    /// 1 to 4.
    int level() const { return static_cast<int>(m_paid.size()); }
    bool isPaid(std::size_t slot) const { return slot < m_paid.size(); }
    /// The slot that breaks the order, which is revealed and pays nothing; the ones after it stay covered.
    bool breaksOrder(std::size_t slot) const { return slot == m_paid.size(); }
    /// Each paid slot's price, to the nearest dollar.
    const std::vector<int>& paid() const { return m_paid; }
    int bonus() const { return level() == static_cast<int>(k_egretProducts) ? k_egretBonus : 0; }
    int total() const;

private:
    std::vector<int> m_paid;
};
