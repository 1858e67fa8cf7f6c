#include "game/pricing/bittern/BitternRules.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Bittern, EachPickOffersThePriceBeforeAndHidesTheHundredsOfTheNext)
{
    // $1.29, $199.99 (read as 200), $3,410 and $21,450.
    const BitternRoad road({129, 19999, 341000, 2145000});

    EXPECT_THAT(road.offered(0), ElementsAre(2, 9));
    EXPECT_THAT(road.offered(1), ElementsAre(2, 0, 0));
    EXPECT_THAT(road.offered(2), ElementsAre(3, 4, 1, 0));
    EXPECT_THAT(road.boardDigits(1), ElementsAre(0, 0, 2));
    EXPECT_THAT(road.boardDigits(3), ElementsAre(0, 5, 4, 1, 2));

    const std::tuple<std::size_t, int, std::vector<bool>> picks[] = {
        {0, 2, {true, false}},
        {1, 4, {false, false, false}},
        {2, 4, {false, true, false, false}},
    };
    for (const auto& [pick, hidden, right] : picks) {
        EXPECT_EQ(road.hiddenDigit(pick), hidden) << pick;
        for (std::size_t choice = 0; choice < right.size(); ++choice)
            EXPECT_EQ(road.isRight(pick, choice), right[choice]) << pick << ' ' << choice;
    }
    EXPECT_EQ(road.findChoice(1, true), std::nullopt);
    EXPECT_EQ(road.findChoice(2, true), 1U);
    EXPECT_EQ(road.findChoice(2, false), 0U);
}

TEST(Bittern, LeavingAStopPaysItsWholeDollars)
{
    const BitternRoad road({99, 19999, 100000, 1000050});
    EXPECT_EQ(road.credit(0), 0);
    EXPECT_EQ(road.credit(1), 199);
    EXPECT_EQ(road.credit(2), 1000);
    // Half a dollar rounds up on the board, and is not paid.
    EXPECT_EQ(road.credit(3), 10000);
    EXPECT_THAT(road.boardDigits(3), ElementsAre(1, 0, 0, 0, 1));
}
