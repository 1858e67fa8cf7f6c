#include "game/screen/PlayClock.h"

#include <gtest/gtest.h>

TEST(PlayClock, CountsDownToTheNearestStepAndStopsAtNought)
{
    struct Case {
        int elapsedMs;
        int shown;
    };
    // 45 steps of 1333 ms: each figure stands from half a step before its moment to half a step after.
    const Case cases[] = {{0, 45},      {666, 45},   {667, 44},   {1333, 44},  {2000, 43},
                          {30'000, 22}, {59'318, 1}, {59'319, 0}, {59'984, 0}, {59'985, 0}};
    for (const Case& test : cases) {
        PlayClock clock(59'985);
        clock.advance(test.elapsedMs);
        EXPECT_EQ(clock.countdown(45), test.shown) << test.elapsedMs;
    }

    // An exact half goes up: 50 ms left of ten steps of 100 still shows 1.
    PlayClock tenths(1000);
    tenths.advance(950);
    EXPECT_EQ(tenths.countdown(10), 1);

    PlayClock clock(59'985);
    clock.advance(59'984);
    EXPECT_FALSE(clock.isUp()) << "a millisecond short";
    clock = PlayClock(59'985);
    clock.advance(59'000);
    EXPECT_FALSE(clock.isUp());
    clock.advance(5000);
    EXPECT_TRUE(clock.isUp()) << "a long last frame";
    EXPECT_EQ(clock.countdown(45), 0);
    EXPECT_EQ(clock.remainingMs(), 0);
    EXPECT_FLOAT_EQ(clock.handAngle(), -180);
}
