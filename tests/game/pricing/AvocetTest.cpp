#include "framework/core/FRandom.h"
#include "game/pricing/avocet/AvocetRules.h"

#include <gtest/gtest.h>

#include <set>

TEST(AvocetTest, ThePriceComesRoundWhereverItLies)
{
    FRandom random(1);
    std::set<std::size_t> places;
    for (int deal = 0; deal < 100; ++deal) {
        AvocetWheel wheel(4305, random);
        wheel.turn();
        ASSERT_EQ(wheel.reading(), wheel.number(7) * 100 + wheel.number(0));
        for (int turn = 1; turn < 8 && wheel.reading() != 4305; ++turn)
            wheel.turn();
        ASSERT_EQ(wheel.reading(), 4305);
        places.insert(wheel.pointerIndex());
    }
    EXPECT_EQ(places.size(), 8u);
}
