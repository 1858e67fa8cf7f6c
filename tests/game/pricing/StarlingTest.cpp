#include "framework/core/FRandom.h"
#include "game/pricing/starling/StarlingRules.h"

#include <gtest/gtest.h>

#include <set>

TEST(StarlingTest, TheFalsePriceIsTenToTwentyPercentOffOnEitherSide)
{
    FRandom random(1);
    std::set<int> falsePrices;
    std::set<std::size_t> realSides;
    for (int play = 0; play < 500; ++play) {
        const StarlingDeal deal = dealStarling(5000, random);
        EXPECT_EQ(deal.prices[deal.realSide], 5000);
        falsePrices.insert(deal.prices[1 - deal.realSide]);
        realSides.insert(deal.realSide);
    }
    std::set<int> expected;
    for (int off = 500; off <= 1000; off += 50)
        expected.insert({5000 - off, 5000 + off});
    EXPECT_EQ(falsePrices, expected);
    EXPECT_EQ(realSides.size(), 2u);
}
