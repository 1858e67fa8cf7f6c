#include "game/pricing/quail/QuailRules.h"

#include "game/model/Money.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

QuailLock::QuailLock(int price) : m_combination(price)
{
    const std::vector<int> digits = splitDigits(price, DigitOrder::k_asWritten);
    std::ranges::copy(digits.begin(), digits.begin() + std::min(digits.size(), k_dials), m_digits.begin());
    std::ranges::sort(m_digits);
    if (digits.size() != k_dials || std::ranges::adjacent_find(m_digits) != m_digits.end())
        throw std::invalid_argument("A combination has three different digits");
    for (std::size_t dial = 0; dial < k_dials; ++dial)
        m_rightPositions[dial] = static_cast<int>(std::ranges::find(m_digits, digits[dial]) - m_digits.begin());
}

void QuailLock::turn(std::size_t dial)
{
    m_positions.at(dial) = (m_positions.at(dial) + 1) % static_cast<int>(k_dials);
}

bool QuailLock::showsADigitTwice() const
{
    return m_positions[0] == m_positions[1] || m_positions[1] == m_positions[2] || m_positions[0] == m_positions[2];
}
