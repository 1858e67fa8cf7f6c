#include "game/pricing/finch/FinchRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>

namespace {

constexpr int k_lowestDecoyCents = 50;
constexpr int k_highestDecoyCents = 500;

/// Each of the first four changes places with any of them; the decoy is never moved.
void shuffleOrder(std::array<std::size_t, k_finchButtons>& order, FRandom& random)
{
    for (std::size_t button = 0; button < k_finchProducts; ++button)
        std::swap(order[button], order[random.index(k_finchProducts)]);
}

} // namespace

FinchDeal dealFinch(const std::array<int, k_finchProducts>& productCents, FRandom& random)
{
    FinchDeal deal;
    for (std::size_t button = 0; button < k_finchButtons; ++button)
        deal.order[button] = button;
    shuffleOrder(deal.order, random);

    // A decoy at a product's price would make that price right on two buttons.
    int decoy = 0;
    do
        decoy = random.random(k_lowestDecoyCents, k_highestDecoyCents);
    while (std::ranges::count(productCents, decoy) > 0);

    for (std::size_t button = 0; button < k_finchButtons; ++button)
        deal.cents[button] = button == k_finchDecoyButton ? decoy : productCents[deal.order[button]];
    return deal;
}
