#pragma once

#include <optional>
#include <vector>

/// The rules of the bidding round: everybody bids once, and the closest bid that is not over the price wins. When all
/// are over they bid again, below the lowest of them. Bidders are numbered in the order that they stand in.
class Bidding {
public:
    static constexpr int k_highestBid = 9999;
    static constexpr int k_exactBidBonus = 500;

    enum Verdict { k_accepted, k_nothing, k_tooHigh, k_taken };
    enum RebidOrder { k_sameOrder, k_otherWayRound };

    Bidding(int price, std::size_t bidderCount, std::size_t firstBidder, RebidOrder order = k_sameOrder);

    int price() const { return m_price; }
    /// Every bid must stay below it.
    int limit() const { return m_limit; }
    /// 0 for one who has not bid yet. In a rebid, the old bid until it is replaced.
    const std::vector<int>& bids() const { return m_bids; }

    /// Whose turn it is.
    std::size_t bidder() const;
    bool isLastTurn() const { return m_bidsPlaced + 1 == m_bids.size(); }
    bool isComplete() const { return m_bidsPlaced == m_bids.size(); }

    /// By anybody but the bidder.
    bool isBidTaken(int bid) const;
    Verdict check(int bid) const;
    /// The turn passes on.
    void place(int bid);

    /// None when all are over.
    std::optional<std::size_t> winner() const;
    /// How far a bid is under the price; negative when it is over.
    int difference(std::size_t bidder) const { return m_price - m_bids.at(bidder); }
    /// Those who are not over, and then the others; the closest first.
    std::vector<std::size_t> rankBids() const;
    void startRebid();

private:
    int m_price;
    int m_limit = k_highestBid + 1;
    std::vector<int> m_bids;
    std::size_t m_firstBidder;
    std::size_t m_bidsPlaced = 0;
    RebidOrder m_rebidOrder;
    bool m_reversed = false;
};
