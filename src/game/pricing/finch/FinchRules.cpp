#include "game/pricing/finch/FinchRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>

namespace {

constexpr int k_lowestDecoyCents = 50;
constexpr int k_highestDecoyCents = 500;

} // namespace

FinchDeal dealFinch(const std::array<int, k_finchProducts>& productCents, FRandom& random)
{
    FinchDeal deal;
    for (std::size_t button = 0; button < k_finchButtons; ++button)
        deal.order[button] = button;
    // Each of the first four changes places with any of them; the decoy is never moved.
    for (std::size_t button = 0; button < k_finchProducts; ++button)
        std::swap(deal.order[button], deal.order[random.index(k_finchProducts)]);

    // A decoy at a product's price would make that price right on two buttons.
    int decoy = 0;
    do
        decoy = random.random(k_lowestDecoyCents, k_highestDecoyCents);
    while (std::ranges::count(productCents, decoy) > 0);

    for (std::size_t button = 0; button < k_finchButtons; ++button)
        deal.cents[button] = button == k_finchDecoyButton ? decoy : productCents[deal.order[button]];
    return deal;
}
