#pragma once

#include <array>
#include <cstddef>

/// A combination lock of three dials, for a price of three different digits. Every dial carries the three digits,
/// smallest first; a turn takes a dial to the next one, and after the largest back to the smallest. Dial 0 must show
/// the hundreds, dial 1 the tens and dial 2 the units.
class QuailLock {
public:
    static constexpr std::size_t k_dials = 3;

    /// A price that is not of three different digits is a failure.
    explicit QuailLock(int price);

    /// The price that opens it.
    int combination() const { return m_combination; }

    /// The digit that a dial shows at that position.
    int digitAt(int position) const { return m_digits.at(static_cast<std::size_t>(position)); }
    int position(std::size_t dial) const { return m_positions.at(dial); }
    /// The position at which the dial shows its digit of the price.
    int rightPosition(std::size_t dial) const { return m_rightPositions.at(dial); }
    void turn(std::size_t dial);

    bool showsADigitTwice() const;
    bool isOpen() const { return m_positions == m_rightPositions; }

private:
    int m_combination = 0;
    std::array<int, k_dials> m_digits{};
    std::array<int, k_dials> m_rightPositions{};
    std::array<int, k_dials> m_positions{};
};
