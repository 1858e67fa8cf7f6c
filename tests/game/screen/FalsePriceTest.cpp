#include "game/screen/FalsePrice.h"

#include "framework/core/FRandom.h"

#include <gtest/gtest.h>

#include <set>

TEST(FalsePrice, JudgesInWholeNumbersWithBothEndsAllowed)
{
    struct Case {
        int candidate;
        int price;
        bool fair;
    };
    const FalsePriceBounds anyPrice;
    for (const Case& c : {Case{55, 50, true}, Case{45, 50, true}, Case{54, 50, false}, Case{46, 50, false},
                          Case{50, 50, false}, Case{25, 50, true}, Case{24, 50, false}, Case{75, 50, true},
                          Case{76, 50, false}, Case{16, 15, false}, Case{17, 15, true}})
        EXPECT_EQ(isFairFalsePrice(c.candidate, c.price, anyPrice), c.fair) << c.candidate << " for " << c.price;
    EXPECT_FALSE(isFairFalsePrice(9, 12, {.low = 10, .high = 111}));
    EXPECT_FALSE(isFairFalsePrice(112, 100, {.low = 10, .high = 111}));
}

TEST(FalsePrice, DrawsOnlyFairPricesAndGivesUpOnPricesThatHaveNone)
{
    FRandom random(7);
    const FalsePriceBounds merlin{.low = 10, .high = 111};
    std::set<int> forTen;
    for (int draw = 0; draw < 300; ++draw) {
        const std::optional<int> ten = drawFalsePrice(10, random, merlin);
        ASSERT_TRUE(ten.has_value());
        EXPECT_TRUE(*ten >= 11 && *ten <= 15) << *ten;
        forTen.insert(*ten);
        const std::optional<int> top = drawFalsePrice(111, random, merlin);
        ASSERT_TRUE(top.has_value());
        EXPECT_TRUE(*top >= 56 && *top <= 99) << *top;
    }
    EXPECT_GE(forTen.size(), 2U) << "the draw varies";

    EXPECT_EQ(drawFalsePrice(1, random), std::nullopt);
    EXPECT_EQ(drawFalsePrice(7, random, merlin), std::nullopt);
}

TEST(FalsePrice, APairHasTheRealPriceAndOneTenToTwentyPercentOffOnEitherSide)
{
    FRandom random(1);
    std::set<int> falsePrices;
    std::set<std::size_t> realSides;
    for (int play = 0; play < 500; ++play) {
        const PricePair pair = dealPricePair(5000, random);
        EXPECT_EQ(pair.realPrice(), 5000);
        falsePrices.insert(pair.falsePrice());
        realSides.insert(pair.realSide);
    }
    std::set<int> expected;
    for (int off = 500; off <= 1000; off += 50)
        expected.insert({5000 - off, 5000 + off});
    EXPECT_EQ(falsePrices, expected);
    EXPECT_EQ(realSides.size(), 2U);

    // The cents are dropped from the real price, not from the reckoning of the false one.
    for (int play = 0; play < 50; ++play) {
        const PricePair pair = dealPricePair(99.9f, random);
        EXPECT_EQ(pair.realPrice(), 99);
        EXPECT_TRUE(pair.falsePrice() >= 80 && pair.falsePrice() <= 120) << pair.falsePrice();
    }
}

TEST(FalsePrice, FromTenDollarsUpTheTwoPricesOfAPairDiffer)
{
    FRandom random(3);
    std::set<int> forTen;
    for (int dollars = 10; dollars <= 400; ++dollars)
        for (int play = 0; play < 40; ++play) {
            const PricePair pair = dealPricePair(static_cast<float>(dollars), random);
            ASSERT_NE(pair.falsePrice(), pair.realPrice()) << dollars;
            if (dollars == 10)
                forTen.insert(pair.falsePrice());
        }
    EXPECT_EQ(forTen, (std::set<int>{8, 9, 11, 12}));
    // Below that they may not, which is why such items are never dealt.
    bool same = false;
    for (int play = 0; play < 200 && !same; ++play)
        same = dealPricePair(5, random).falsePrice() == 5;
    EXPECT_TRUE(same);
}
