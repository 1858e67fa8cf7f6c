#pragma once

#include <array>

class FRandom;

/// Eight two-digit numbers in a ring, clockwise. Somewhere two neighbours spell the price.
class AvocetWheel {
public:
    static constexpr std::size_t k_numbers = 8;
    /// Of one turn, in degrees: clockwise.
    static constexpr float k_turnAngle = -360.f / k_numbers;

    AvocetWheel(int price, FRandom& random);

    int number(std::size_t index) const { return m_numbers[index % k_numbers]; }
    /// The first of the two numbers in the pointer's frame.
    std::size_t pointerIndex() const { return m_pointerIndex; }
    /// Those two, read as one.
    int reading() const { return number(m_pointerIndex) * 100 + number(m_pointerIndex + 1); }
    void turn() { m_pointerIndex = (m_pointerIndex + k_numbers - 1) % k_numbers; }

private:
    std::array<int, k_numbers> m_numbers;
    std::size_t m_pointerIndex = 0;
};
