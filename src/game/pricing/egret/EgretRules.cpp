#include "game/pricing/egret/EgretRules.h"

#include "framework/core/FRandom.h"

#include <numeric>

int drawEgretGrandPrize(FRandom& random)
{
    return k_egretGrandPrizes[random.index(k_egretGrandPrizes.size())];
}

EgretOrder::EgretOrder(const std::array<int, k_egretProducts>& slotCents)
{
    // Halves go up: none of these prices is below a cent.
    const auto dollars = [](int cents) { return (cents + 50) / 100; };
    m_paid.push_back(dollars(slotCents[0]));
    for (std::size_t slot = 1; slot < slotCents.size() && slotCents[slot] > slotCents[slot - 1]; ++slot)
        m_paid.push_back(dollars(slotCents[slot]));
}

int EgretOrder::total() const
{
    return std::accumulate(m_paid.begin(), m_paid.end(), bonus());
}
