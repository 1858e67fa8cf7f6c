#pragma once

#include <array>

class FRandom;

/// Two price cards: the prize's own, and one 10 to 20 percent off.
struct StarlingDeal {
    std::size_t realSide = 0;
    std::array<int, 2> prices{};
};

StarlingDeal dealStarling(float price, FRandom& random);
