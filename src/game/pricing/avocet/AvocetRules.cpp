#include "game/pricing/avocet/AvocetRules.h"

#include "framework/core/FRandom.h"

AvocetWheel::AvocetWheel(int price, FRandom& random)
{
    for (int& number : m_numbers)
        number = random.random(0, 99);
    const std::size_t first = random.index(k_numbers);
    m_numbers[first] = price / 100;
    m_numbers[(first + 1) % k_numbers] = price % 100;
}
