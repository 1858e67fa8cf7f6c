#include "game/screen/FixedStepClock.h"

#include <gtest/gtest.h>

TEST(FixedStepClock, RunsWholeStepsCarriesTheRestAndDropsAPause)
{
    FixedStepClock clock(10);
    EXPECT_EQ(clock.advance(25, false), 2);
    EXPECT_EQ(clock.advance(4, false), 0);
    EXPECT_EQ(clock.advance(1, false), 1);

    EXPECT_EQ(clock.advance(7, false), 0);
    EXPECT_EQ(clock.advance(5000, true), 0);
    EXPECT_EQ(clock.advance(3, false), 1) << "the 7 ms before the pause are kept, and the pause is not";

    EXPECT_EQ(clock.advance(-40, false), 0);
    EXPECT_EQ(clock.advance(10, false), 1);
}
