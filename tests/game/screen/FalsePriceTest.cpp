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
