#include "game/rounds/bidding/ComputerBid.h"

#include "framework/core/FRandom.h"
#include "game/rounds/bidding/Bidding.h"

#include <algorithm>

namespace {

/// Under a tight limit every draw may fail.
constexpr int k_mostDraws = 100;

int randomBidAroundPrice(int price, FRandom& random)
{
    const int lowest = price / 2;
    const int highest = price > 1000 ? 2 * price : 3 * price;
    const bool isWild = random.random(0, 3) == 0;
    if (random.random(0, 1) != 0)
        return random.random(isWild ? lowest : lowest + (price - lowest) / 5, price);
    return random.random(price, isWild ? highest : static_cast<int>(highest - (highest - price) / 3.5));
}

int randomBidBetween(const std::vector<int>& bids, FRandom& random)
{
    const auto [lowest, highest] = std::ranges::minmax(bids);
    const int margin = random.random(0, 3) == 0 ? 0 : (highest - lowest) / 4;
    return random.random(lowest + margin, highest - margin);
}

/// A dollar, in the hope that all are over, or a dollar more than the highest.
int lastBidderBid(const std::vector<int>& bids, int price, FRandom& random)
{
    const auto [lowest, highest] = std::ranges::minmax(bids);
    const bool allLookOver = random.random(0, 1) != 0 ? highest > 3 * price : lowest > price / 3;
    return allLookOver ? 1 : highest + 1;
}

int roundTensDigit(int tens, FRandom& random)
{
    switch (tens) {
    case 2:
    case 3: return 0;
    case 6: return random.random(0, 1) != 0 ? 9 : 4;
    case 7: return 5;
    case 8: return 9;
    default: return tens;
    }
}

/// Towards endings such as 00, 49, 50 and 99, and cut to the four digits of a desk.
int roundAsPeopleDo(int bid, FRandom& random)
{
    int tens = bid / 10 % 10;
    int ones = bid % 10;
    if (bid >= 1000 && random.random(0, 4) >= 1)
        tens = roundTensDigit(tens, random);
    if (bid >= 300 && (tens == 4 || tens == 9))
        ones = 9;
    else if (bid >= 300 && random.random(0, 4) > 0)
        ones = 0;
    return bid / 100 % 100 * 100 + tens * 10 + ones;
}

/// Such a bid would leave this one almost no prices to win with. In a rebid the bidder's own old bid counts too: a
/// new bid just under it is hardly a new guess.
bool hasBidJustAbove(const Bidding& bidding, int bid)
{
    return std::ranges::any_of(bidding.bids(), [bid](int held) { return bid < held && held <= 1.1 * bid; });
}

int drawBid(const Bidding& bidding, FRandom& random)
{
    if (bidding.isLastTurn() && random.random(0, 5) <= 1)
        return lastBidderBid(bidding.bids(), bidding.price(), random);

    const int guess =
        bidding.isLastTurn() ? randomBidBetween(bidding.bids(), random) : randomBidAroundPrice(bidding.price(), random);
    int bid = roundAsPeopleDo(guess, random);
    while (bid >= bidding.limit())
        bid = bid * 4 / 5;
    while (hasBidJustAbove(bidding, bid))
        bid = bid * 4 / 5;
    return bid;
}

} // namespace

int computeComputerBid(const Bidding& bidding, FRandom& random)
{
    const auto willDo = [&](int bid) { return bid != bidding.price() && bidding.check(bid) == Bidding::k_accepted; };
    for (int draw = 0; draw < k_mostDraws; ++draw) {
        int bid = drawBid(bidding, random);
        while (bidding.isBidTaken(bid))
            ++bid;
        if (willDo(bid))
            return bid;
    }
    for (int bid = 1; bid < bidding.limit(); ++bid) {
        if (willDo(bid))
            return bid;
    }
    return bidding.price();
}
