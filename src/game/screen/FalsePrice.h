#pragma once

#include <limits>
#include <optional>

class FRandom;

/// What a false price may be: whole dollars from `low` to `high`.
struct FalsePriceBounds {
    int low = 0;
    int high = std::numeric_limits<int>::max();
};

/// A price to be called higher or lower: drawn about the real one by the normal law, with a standard deviation of a
/// hundredth of its square, and kept only when it is 10 to 50 percent off either way (both ends allowed) and within
/// the bounds. None when a thousand draws found none, as for a price that admits no such number.
std::optional<int> drawFalsePrice(int price, FRandom& random, const FalsePriceBounds& bounds = {});

/// Whether `candidate` may stand for `price`, reckoned in whole numbers, so that 110 percent of $50 is $55.
bool isFairFalsePrice(int candidate, int price, const FalsePriceBounds& bounds = {});
