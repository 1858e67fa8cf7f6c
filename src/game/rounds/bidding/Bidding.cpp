#include "game/rounds/bidding/Bidding.h"

#include <algorithm>
#include <numeric>

Bidding::Bidding(int price, std::size_t bidderCount, std::size_t firstBidder, RebidOrder order)
    : m_price(price), m_bids(bidderCount), m_firstBidder(firstBidder), m_rebidOrder(order)
{
}

std::size_t Bidding::bidder() const
{
    const std::size_t turn = (m_firstBidder + m_bidsPlaced) % m_bids.size();
    return m_reversed ? m_bids.size() - 1 - turn : turn;
}

bool Bidding::isBidTaken(int bid) const
{
    return std::ranges::count(m_bids, bid) > (m_bids[bidder()] == bid ? 1 : 0);
}

Bidding::Verdict Bidding::check(int bid) const
{
    if (bid <= 0)
        return k_nothing;
    if (bid >= m_limit)
        return k_tooHigh;
    return isBidTaken(bid) ? k_taken : k_accepted;
}

void Bidding::place(int bid)
{
    m_bids[bidder()] = bid;
    ++m_bidsPlaced;
}

std::optional<std::size_t> Bidding::winner() const
{
    const std::size_t best = rankBids().front();
    return difference(best) >= 0 ? std::optional(best) : std::nullopt;
}

std::vector<std::size_t> Bidding::rankBids() const
{
    std::vector<std::size_t> ranking(m_bids.size());
    std::iota(ranking.begin(), ranking.end(), 0);
    std::ranges::stable_sort(ranking, {}, [this](std::size_t bidder) {
        return std::pair(difference(bidder) < 0, std::abs(difference(bidder)));
    });
    return ranking;
}

void Bidding::startRebid()
{
    m_limit = std::ranges::min(m_bids);
    m_bidsPlaced = 0;
    m_reversed = m_rebidOrder == k_otherWayRound && !m_reversed;
}
