#pragma once

#include <array>
#include <optional>
#include <vector>

/// A boardwalk of four prices, in whole cents. At each stop after the first, the hundreds digit of the price is
/// hidden, and the player picks it from the digits of the price before: the cents of the first, and the whole dollars
/// of the others. Walking on from a stop pays its price without the cents.
class BitternRoad {
public:
    static constexpr std::size_t k_stops = 4;
    static constexpr std::size_t k_picks = k_stops - 1;

    explicit BitternRoad(const std::array<int, k_stops>& cents) : m_cents(cents) {}

    int cents(std::size_t stop) const { return m_cents.at(stop); }
    /// What leaving the stop behind pays.
    int credit(std::size_t stop) const { return m_cents.at(stop) / 100; }
    /// The price of a stop to the nearest dollar, units first, as its board spells it.
    std::vector<int> boardDigits(std::size_t stop) const;

    /// What the player picks from at a pick (0 to 2), as written: the most significant first.
    std::vector<int> offered(std::size_t pick) const;
    /// The hundreds digit of the stop that the pick leads to.
    int hiddenDigit(std::size_t pick) const;
    bool isRight(std::size_t pick, std::size_t choice) const { return offered(pick).at(choice) == hiddenDigit(pick); }
    /// The first choice that is right, or wrong: there may be none.
    std::optional<std::size_t> findChoice(std::size_t pick, bool right) const;

private:
    std::array<int, k_stops> m_cents;
};
