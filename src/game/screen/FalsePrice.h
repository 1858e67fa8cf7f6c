#pragma once

#include <array>
#include <cstddef>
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

/// Which way from the false price the real one is called to lie.
enum class PriceCall { k_higher, k_lower };
/// Whether the real price lies that way.
bool isRightCall(PriceCall call, int price, int falsePrice);

/// Two prices to choose between: the real one, and a false one 10 to 20 percent above or below it, to the nearest
/// dollar. From $10 up the two always differ.
struct PricePair {
    std::size_t realSide = 0;
    std::array<int, 2> prices{};

    int realPrice() const { return prices[realSide]; }
    int falsePrice() const { return prices[1 - realSide]; }
};

/// The real price shows in whole dollars, cents dropped; the false one is reckoned from `price` as it is given.
PricePair dealPricePair(float price, FRandom& random);
