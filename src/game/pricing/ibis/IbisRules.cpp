#include "game/pricing/ibis/IbisRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>
#include <ranges>
#include <utility>
#include <vector>

IbisBoard::IbisBoard(int price, const Values& values)
    : m_values(values), m_firstPair(price / 1000 % 100), m_middleDigit(price / 100 % 10), m_lastPair(price % 100)
{
    const auto first = std::ranges::find(m_values, m_firstPair);
    const auto last = std::ranges::find(m_values | std::views::reverse, m_lastPair);
    m_firstPairPanel = static_cast<std::size_t>(first - m_values.begin());
    m_lastPairPanel = static_cast<std::size_t>(std::distance(last, m_values.rend()) - 1);
}

IbisBoard IbisBoard::deal(int price, FRandom& random)
{
    const int firstDigit = price / 10000 % 10;
    std::vector<int> numbers{price / 1000 % 100, price % 100};
    while (numbers.size() < k_ibisPanels) {
        const int tens = random.random(0, 1) == 1 ? firstDigit : random.random(1, 9);
        const int number = 10 * tens + random.random(1, 9);
        if (std::ranges::find(numbers, number) == numbers.end())
            numbers.push_back(number);
    }
    for (std::size_t index = 1; index < numbers.size(); ++index)
        std::swap(numbers[index], numbers[static_cast<std::size_t>(random.random(0, static_cast<int>(index)))]);
    Values values{};
    std::ranges::copy(numbers, values.begin());
    return {price, values};
}

IbisPick IbisBoard::kindOf(std::size_t panel) const
{
    if (panel == m_firstPairPanel)
        return IbisPick::k_firstPair;
    if (panel == m_lastPairPanel)
        return IbisPick::k_lastPair;
    return IbisPick::k_decoy;
}

IbisPick IbisBoard::lift(std::size_t panel)
{
    const IbisPick pick = kindOf(panel);
    if (std::exchange(m_lifted.at(panel), true))
        return pick;
    switch (pick) {
    case IbisPick::k_firstPair: m_firstFound = true; break;
    case IbisPick::k_lastPair: m_lastFound = true; break;
    case IbisPick::k_decoy:
        ++m_strikes;
        m_cash += m_values[panel];
        break;
    }
    return pick;
}
