#include "game/pricing/puffin/PuffinBoard.h"

#include "framework/core/FRandom.h"

PuffinBoard PuffinBoard::deal(int price, FRandom& random)
{
    return {price, random.range(1, 3)};
}

PuffinBoard::Digits PuffinBoard::trueDigits() const
{
    return {m_price / 1000, m_price / 100 % 10, m_price / 10 % 10, m_price % 10};
}

PuffinBoard::Digits PuffinBoard::shownDigits() const
{
    Digits digits = trueDigits();
    for (std::size_t pair = 0; pair < k_pairs; ++pair)
        if (m_flipped[pair] != m_swapped[pair])
            std::swap(digits[2 * pair], digits[2 * pair + 1]);
    return digits;
}

int PuffinBoard::shownPrice() const
{
    int price = 0;
    for (const int digit : shownDigits())
        price = 10 * price + digit;
    return price;
}
