#include "game/pricing/pipit/PipitRules.h"

#include "framework/core/FRandom.h"

namespace {

constexpr int k_leastBelow = 100;
constexpr int k_mostBelow = 500;

/// For the pixels of a window and of its band.
int floorDiv(int numerator, int denominator)
{
    const int quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

} // namespace

int PipitScale::pixelsAbove(int dollars) const
{
    return -floorDiv(-(dollars - lowest) * k_pixelsPerHundred, k_dollarsPerMark);
}

PipitScale pipitScaleBelow(int price, int below)
{
    return {.lowest = floorDiv(price - below, PipitScale::k_dollarsPerMark) * PipitScale::k_dollarsPerMark};
}

PipitScale dealPipitScale(int price, FRandom& random)
{
    return pipitScaleBelow(price, random.random(k_leastBelow, k_mostBelow));
}

PipitBand PipitBand::ofWindow(int windowTop, int windowHeight)
{
    constexpr int k_inset = 677;  // in ten-thousandths of the window's height
    constexpr int k_extent = 854; // in thousandths
    // The top is cut toward zero as a whole, wherever the window stands: above its parent's origin it comes down.
    return {.top = (windowTop * 10'000 + windowHeight * k_inset) / 10'000,
            .height = floorDiv(windowHeight * k_extent, 1000)};
}
