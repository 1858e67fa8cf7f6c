#include "game/screen/FalsePrice.h"

#include "framework/core/FMath.h"
#include "framework/core/FRandom.h"

namespace {

constexpr int k_draws = 1000;

} // namespace

bool isFairFalsePrice(int candidate, int price, const FalsePriceBounds& bounds)
{
    const long long off = candidate;
    const long long real = price;
    const bool tooClose = off * 10 > real * 9 && off * 10 < real * 11;
    const bool tooFar = off * 2 < real || off * 2 > real * 3;
    return candidate != price && !tooClose && !tooFar && candidate >= bounds.low && candidate <= bounds.high;
}

bool isRightCall(PriceCall call, int price, int falsePrice)
{
    return call == PriceCall::k_higher ? price > falsePrice : price < falsePrice;
}

std::optional<int> drawFalsePrice(int price, FRandom& random, const FalsePriceBounds& bounds)
{
    const auto mean = static_cast<float>(price);
    for (int draw = 0; draw < k_draws; ++draw) {
        const auto candidate = static_cast<int>(random.gaussian(mean, mean / 10));
        if (isFairFalsePrice(candidate, price, bounds))
            return candidate;
    }
    return std::nullopt;
}

PricePair dealPricePair(float price, FRandom& random)
{
    PricePair pair{.realSide = random.index(2)};
    const int percentOff = random.random(10, 20);
    const int percent = random.index(2) == 0 ? 100 + percentOff : 100 - percentOff;
    pair.prices[pair.realSide] = static_cast<int>(price);
    pair.prices[1 - pair.realSide] = roundToInt(price * static_cast<float>(percent) / 100);
    return pair;
}
