#include "game/rounds/final/FinalFaceoffRules.h"

#include "framework/core/FRandom.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

namespace {

constexpr int k_plays = 6000;

/// The share of so many plays in which something happens.
double shareOf(const std::function<bool()>& happens)
{
    int count = 0;
    for (int play = 0; play < k_plays; ++play)
        count += happens();
    return static_cast<double>(count) / k_plays;
}

} // namespace

TEST(FinalFaceoffRulesTest, TheCloserBidThatIsNotOverWins)
{
    const struct {
        std::array<int, 2> under;
        std::array<bool, 2> wins;
        bool bothPackages;
    } cases[] = {
        {{250, 900}, {true, false}, true},  {{251, 900}, {true, false}, false}, {{900, 0}, {false, true}, true},
        {{-1, 9000}, {false, true}, false}, {{9000, -1}, {true, false}, false}, {{-5, -5}, {false, false}, false},
        {{-1, -70}, {false, false}, false}, {{400, 400}, {true, true}, false},  {{0, 0}, {true, true}, true},
    };
    for (const auto& [under, wins, bothPackages] : cases) {
        SCOPED_TRACE(testing::PrintToString(under));
        const FinalVerdict verdict = computeResult({{{20000 - under[0], 20000}, {35000 - under[1], 35000}}});
        EXPECT_EQ(verdict.wins, wins);
        EXPECT_EQ(verdict.bothPackages, bothPackages);
    }
    EXPECT_TRUE((FinalBid{9000, 10000}.isClose()));
    EXPECT_FALSE((FinalBid{8999, 10000}.isClose()));
}

TEST(FinalFaceoffRulesTest, TheComputerPlaysLikeAFalliblePerson)
{
    FRandom random(1);
    const auto bid = [&] { return GuessAI(10000, {}, random); };
    EXPECT_NEAR(shareOf([&] { return computerKeepsPackage(random); }), 1. / 3, .02);
    EXPECT_EQ(shareOf([&] { return bid() < 4000; }), 0);
    EXPECT_NEAR(shareOf([&] { return bid() >= 15000; }), 1. / 41, .008);
    EXPECT_NEAR(shareOf([&] { return bid() >= 10000; }), .1 + 1. / 41, .02);
    EXPECT_NEAR(shareOf([&] { return bid() % 1000 == 499; }), .083, .015);
    EXPECT_EQ(GuessAI(0, {}, random), 0);
    // A wild bid on a large package needs more places than a person can dial.
    EXPECT_GT(shareOf([&] { return GuessAI(57000, {}, random) > 99'999; }), 0);
}

TEST(FinalFaceoffRulesTest, TheComputerBidsADollarOnlyAgainstABidThatIsFarOver)
{
    FRandom random(1);
    EXPECT_EQ(shareOf([&] { return GuessAI(50000, FinalBid{14000, 10000}, random) == 1; }), 0);
    EXPECT_NEAR(shareOf([&] { return GuessAI(50000, FinalBid{14001, 10000}, random) == 1; }), .5, .03);
}

TEST(FinalFaceoffRulesTest, WithoutAScriptEachPackageHasOnePrizeOfEachRange)
{
    const GameRun game;
    FRandom random(1);
    ScriptPlayCounts playCounts;
    ProductDatabase database(random, playCounts);
    database.loadProducts();

    const ProductList products = drawPackages(database);
    ASSERT_EQ(products.size(), 6u);
    constexpr float bounds[] = {200, 1000, 10000, 88999};
    for (std::size_t index = 0; index < products.size(); ++index) {
        EXPECT_GE(products[index]->price, bounds[index % 3]);
        EXPECT_LE(products[index]->price, bounds[index % 3 + 1]);
        EXPECT_NE(products[index], products[(index + 3) % 6]);
    }
}

TEST(FinalFaceoffRulesTest, AStandPadsToSixPlacesAndIsClearedByEightBlanks)
{
    struct Case {
        std::optional<int> value;
        char padding;
        std::string shown;
    };
    for (const auto& [value, padding, shown] : {
             Case{0, '0', "000000"},
             Case{950, '_', "___950"},
             Case{45177, '0', "045177"},
             Case{123456, '_', "123456"},
             Case{1234567, '0', "1234567"},
             Case{std::nullopt, '0', "________"},
         })
        EXPECT_EQ(standText(value, padding), shown) << shown;
}
