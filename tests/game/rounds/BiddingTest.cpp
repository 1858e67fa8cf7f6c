#include "game/rounds/bidding/Bidding.h"

#include "framework/core/FRandom.h"
#include "game/model/products/Product.h"
#include "game/rounds/bidding/ComputerBid.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;

namespace {

Bidding biddingWith(int price, std::initializer_list<int> bids)
{
    Bidding bidding(price, 4, 0);
    for (const int bid : bids)
        bidding.place(bid);
    return bidding;
}

/// Has all bid too much, and tells in which order they did.
std::vector<std::size_t> overbid(Bidding& bidding)
{
    std::vector<std::size_t> order;
    for (int bid = bidding.limit() - 1; !bidding.isComplete(); --bid) {
        order.push_back(bidding.bidder());
        bidding.place(bid);
    }
    bidding.startRebid();
    return order;
}

} // namespace

TEST(Bidding, TheClosestBidThatIsNotOverWins)
{
    EXPECT_EQ(biddingWith(500, {501, 1, 300, 900}).winner(), 2u);
    EXPECT_EQ(biddingWith(500, {499, 501, 1, 500}).winner(), 3u);
    EXPECT_EQ(biddingWith(500, {501, 502, 900, 600}).winner(), std::nullopt);
    EXPECT_THAT(biddingWith(500, {900, 1, 501, 300}).rankBids(), ElementsAre(3, 1, 2, 0));
}

/// The price is bid on in whole dollars: fifty cents or more count as the next dollar.
TEST(Bidding, IsOnThePriceRoundedToTheNearestDollar)
{
    const struct {
        float price;
        int bid;
        int under;
    } cases[] = {{499.50f, 500, 0}, {499.49f, 499, 0}, {499.49f, 500, -1}, {1234.5f, 1235, 0}, {0.5f, 1, 0}};
    for (const auto& [price, bid, under] : cases) {
        SCOPED_TRACE(testing::Message() << price << " " << bid);
        Product prize;
        prize.price = price;
        const Bidding bidding = biddingWith(prize.roundedPrice(), {bid, bid + 1, bid + 2, bid + 3});
        EXPECT_EQ(bidding.difference(0), under);
        EXPECT_EQ(bidding.winner(), under < 0 ? std::nullopt : std::optional<std::size_t>(0));
    }
}

TEST(Bidding, ABidIsFreeAndBelowTheLowestOfAPassThatWasAllOver)
{
    Bidding bidding = biddingWith(500, {700, 650, 900});
    EXPECT_EQ(bidding.check(0), Bidding::k_nothing);
    EXPECT_EQ(bidding.check(650), Bidding::k_taken);
    EXPECT_EQ(bidding.check(9999), Bidding::k_accepted);

    bidding.place(9999);
    bidding.startRebid();
    EXPECT_EQ(bidding.check(650), Bidding::k_tooHigh);
    EXPECT_EQ(bidding.check(649), Bidding::k_accepted);
}

TEST(Bidding, TurnsStartWithTheFirstBidderAndFriendsRebidTheOtherWayRound)
{
    Bidding alone(500, 4, 2);
    EXPECT_THAT(overbid(alone), ElementsAre(2, 3, 0, 1));
    EXPECT_THAT(overbid(alone), ElementsAre(2, 3, 0, 1));

    Bidding friends(500, 3, 0, Bidding::k_otherWayRound);
    EXPECT_THAT(overbid(friends), ElementsAre(0, 1, 2));
    EXPECT_THAT(overbid(friends), ElementsAre(2, 1, 0));
    EXPECT_THAT(overbid(friends), ElementsAre(0, 1, 2));
}

TEST(ComputerBid, IsNeverThePriceNorHeldNorOverTheLimit)
{
    FRandom random(1);
    int rebids = 0;
    for (const int price : {5, 200, 499, 1000, 2450, 9999}) {
        for (int round = 0; round < 300; ++round) {
            Bidding bidding(price, 4, random.index(4));
            while (!bidding.isComplete()) {
                const int bid = computeComputerBid(bidding, random);
                ASSERT_NE(bid, price);
                ASSERT_EQ(bidding.check(bid), Bidding::k_accepted) << bid << " for " << price;
                bidding.place(bid);
                if (bidding.isComplete() && !bidding.winner()) {
                    bidding.startRebid();
                    ++rebids;
                }
            }
        }
    }
    EXPECT_GT(rebids, 20);
}

TEST(ComputerBid, KeepsClearOfTheBidsJustAboveItsOwnOldOneIncluded)
{
    FRandom random(1);
    for (int draw = 0; draw < 500; ++draw) {
        Bidding bidding = biddingWith(900, {1000, 3000, 5000, 7000});
        bidding.startRebid();
        ASSERT_EQ(bidding.bidder(), 0u);
        // Anything from 910 up would be within a tenth under the 1000 that it bid before.
        EXPECT_THAT(computeComputerBid(bidding, random), testing::Lt(910));
    }
    // A tenth above 1000 is 1100 itself: the round 1000 is as close as 1099.
    int nearest = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        const int bid = computeComputerBid(biddingWith(1200, {1100}), random);
        EXPECT_THAT(bid, testing::Not(testing::AllOf(testing::Ge(1000), testing::Lt(1100))));
        nearest = bid < 1000 ? std::max(nearest, bid) : nearest;
    }
    EXPECT_EQ(nearest, 999);
}

TEST(ComputerBid, UnderThePriceOnlyAWildGuessGoesBelowFourFifthsOfTheWayToHalfOfIt)
{
    // A wild guess (one in four) reaches down to half the price; the others stop a fifth of the way there. Half of the
    // guesses are under the price.
    FRandom random(1);
    int lowest = 0;
    int low = 0;
    int justAboveTheFifth = 0;
    for (int draw = 0; draw < 4000; ++draw) {
        const int bid = computeComputerBid(biddingWith(1000, {}), random);
        ASSERT_GE(bid, 500);
        lowest += bid < 510;
        low += bid < 600;
        justAboveTheFifth += bid >= 600 && bid < 625;
    }
    EXPECT_GT(lowest, 0);
    // From 500 to 600 one guess in eight, over 500 dollars; from 600 to 625 the same and three in eight over 400.
    EXPECT_NEAR(low, 4000 / 8 / 5, 40);
    EXPECT_NEAR(justAboveTheFifth, 4000 / 8 / 20 + 4000 * 3 / 8 / 16, 40);
}

TEST(ComputerBid, TakesWhatIsLeftWhenNoDrawIsLegal)
{
    FRandom random(1);
    Bidding bidding = biddingWith(4, {5, 6, 7, 8});
    bidding.startRebid();
    for (const int bid : {3, 2, 1})
        bidding.place(bid);
    EXPECT_EQ(computeComputerBid(bidding, random), 4);
}

TEST(ComputerBid, LooksLikeAPersonsGuess)
{
    FRandom random(1);
    int roundBids = 0;
    std::set<int> lastBids;
    for (int draw = 0; draw < 500; ++draw) {
        const int first = computeComputerBid(biddingWith(2000, {}), random);
        EXPECT_THAT(first, testing::AllOf(testing::Ge(1000), testing::Le(4000)));
        roundBids += first % 10 == 0 || first % 50 == 49;
        lastBids.insert(computeComputerBid(biddingWith(300, {950, 400, 600}), random));
    }
    EXPECT_GT(roundBids, 400);
    EXPECT_THAT(lastBids, testing::IsSupersetOf({1, 951}));
}

namespace {

struct LastBidCase {
    const char* name;
    int price;
    /// An all-over pass before, when not empty; its last bid stays the last bidder's own.
    std::vector<int> earlierPass;
    std::vector<int> othersBids;
    /// In a thousand draws.
    int dollarBids;
    int oneOverTheHighest;
};

} // namespace

TEST(ComputerBid, TheLastBidderBidsADollarOrOneOverTheHighestAThirdOfTheTime)
{
    // A third of the time the last bidder plays on the others' bids. Half of those look at the highest bid, which is
    // all over beyond three times the price; half at the lowest, all over beyond a third of the price. The lowest
    // counts the bidder's own record, 0 in a first pass. A "one over" that reaches the limit is drawn again.
    const LastBidCase cases[] = {
        {"highest beyond three times", 300, {}, {950, 400, 600}, 167, 167},
        {"highest at three times", 300, {}, {900, 400, 600}, 0, 333},
        {"lowest beyond a third", 300, {400, 500, 600, 700}, {120, 200, 250}, 167, 0},
        {"lowest at a third", 300, {400, 500, 600, 700}, {100, 200, 250}, 0, 0},
    };
    for (const LastBidCase& test : cases) {
        FRandom random(1);
        int dollars = 0;
        int oneOver = 0;
        for (int draw = 0; draw < 1000; ++draw) {
            Bidding bidding(test.price, 4, 0);
            if (!test.earlierPass.empty()) {
                for (const int bid : test.earlierPass)
                    bidding.place(bid);
                bidding.startRebid();
            }
            for (const int bid : test.othersBids)
                bidding.place(bid);
            const int bid = computeComputerBid(bidding, random);
            dollars += bid == 1;
            oneOver += bid == std::ranges::max(test.othersBids) + 1;
        }
        EXPECT_NEAR(dollars, test.dollarBids, 50) << test.name;
        EXPECT_NEAR(oneOver, test.oneOverTheHighest, 50) << test.name;
    }
}

TEST(ComputerBid, OtherwiseTheLastBidderGuessesAmongTheOthersBids)
{
    // Two times in three, from its own 0 to the highest: in the middle half (700 to 2100) three times in four,
    // anywhere the fourth time. A guess around the price would stay under three times 300.
    FRandom random(1);
    int amongThem = 0;
    for (int draw = 0; draw < 1000; ++draw) {
        const int bid = computeComputerBid(biddingWith(300, {2000, 2400, 2800}), random);
        amongThem += bid > 900 && bid < 2800;
    }
    EXPECT_NEAR(amongThem, 1000. * 2 / 3 * (3. / 4 * 1200 / 1400 + 1. / 4 * 1900 / 2800), 50);
}

TEST(ComputerBid, AboveAThousandBidsReachTwiceThePriceAndUpToItThreeTimes)
{
    for (const auto& [price, most] : {std::pair(1000, 3000), std::pair(1001, 2002)}) {
        FRandom random(1);
        int highest = 0;
        for (int draw = 0; draw < 2000; ++draw)
            highest = std::max(highest, computeComputerBid(biddingWith(price, {}), random));
        // Rounding may end a bid in 9 within its hundred.
        EXPECT_THAT(highest, testing::AllOf(testing::Le(most / 100 * 100 + 99), testing::Gt(most - 100))) << price;
    }
}

TEST(ComputerBid, AGuessPastFourDigitsLosesItsFifth)
{
    // Over $5,000 a guess above the price may pass $9,999; the desk has four digits, so 12,340 is bid as 2,340, far
    // under the half of the price where guesses otherwise stop.
    FRandom random(1);
    int farUnder = 0;
    for (int draw = 0; draw < 1000; ++draw)
        farUnder += computeComputerBid(biddingWith(9000, {}), random) < 4500;
    EXPECT_GT(farUnder, 200);
}

TEST(ComputerBid, FromAThousandTheTensGoRoundFourTimesInFive)
{
    // 2 and 3 become 0, 6 becomes 9 or 4, 7 becomes 5, 8 becomes 9; the others stay. Out of 200 draws of each digit
    // 160 move.
    const std::array<int, 10> expected{520, 200, 40, 40, 280, 360, 40, 40, 40, 440};
    FRandom random(1);
    std::array<int, 10> tens{};
    for (int draw = 0; draw < 2000; ++draw)
        ++tens[computeComputerBid(biddingWith(5000, {}), random) / 10 % 10];
    for (std::size_t digit = 0; digit < tens.size(); ++digit)
        EXPECT_NEAR(tens[digit], expected[digit], 50) << "tens digit " << digit;
}
