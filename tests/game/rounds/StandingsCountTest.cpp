#include "game/rounds/results/StandingsCount.h"

#include <gtest/gtest.h>

TEST(StandingsCount, GivesPlacesFromTheLastAndEndsOnTheExactAmounts)
{
    struct Case {
        std::vector<int> amounts;
        std::vector<std::size_t> worstFirst;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {{100, 50, 20}, {2, 1, 0}, {7, 17, 34}},
        {{900, 0, 900, 0}, {1, 3, 0, 2}, {0, 0, 30, 30}},
        {{0, 0}, {0, 1}, {0, 0}},
        {{29, 3}, {1, 0}, {3, 29}},
        // A dollar apart, and a last step that is far larger than the first finisher's.
        {{30'998, 30'999, 1}, {2, 0, 1}, {1, 32, 33}},
    };
    for (const Case& example : cases) {
        StandingsCount count(example.amounts);
        std::vector<std::size_t> order;
        std::vector<int> ticks;
        for (int tick = 0; !count.isDone() && tick < 100; ++tick, count.tick()) {
            for (const auto& [contestant, place] : count.takeFinishers()) {
                order.push_back(contestant);
                ticks.push_back(tick);
                EXPECT_EQ(place, example.amounts.size() - order.size());
                EXPECT_EQ(count.shownAmount(contestant), example.amounts[contestant]);
            }
        }
        EXPECT_EQ(order, example.worstFirst);
        EXPECT_EQ(ticks, example.ticks);
    }
}
