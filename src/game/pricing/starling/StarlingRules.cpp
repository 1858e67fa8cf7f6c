#include "game/pricing/starling/StarlingRules.h"

#include "framework/core/FMath.h"
#include "framework/core/FRandom.h"

StarlingDeal dealStarling(float price, FRandom& random)
{
    StarlingDeal deal{.realSide = random.index(2)};
    const int percentOff = random.random(10, 20);
    const int percent = random.index(2) == 0 ? 100 + percentOff : 100 - percentOff;
    deal.prices[deal.realSide] = static_cast<int>(price);
    deal.prices[1 - deal.realSide] = roundToInt(price * static_cast<float>(percent) / 100);
    return deal;
}
