#pragma once

#include "game/rounds/bidding/BiddersBenchScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// Wins with the exact price, and loses with the highest bid that is allowed. Among friends the good players take
/// turns to win.
class BiddersBenchPlayer final : public GamePlayer {
public:
    using Screen = BiddersBenchScreen;

    BiddersBenchPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_helpPopup) {
            m_robot.wait(1000);
            m_robot.click(FPoint{1, 1});
        } else if (m_screen.m_awaitsHuman && dialTowards(m_robot, *m_screen.m_bidInput, chooseBid())) {
            m_robot.click(*m_screen.m_confirm);
        }
    }

    int chooseBid() const
    {
        const Bidding& bidding = m_screen.m_bidding;
        const bool isAmongFriends = m_screen.m_show.mode == ShowMode::k_multiplayer;
        // Among friends somebody has to win: after one pass that is all over, they do.
        const bool mustWin = isAmongFriends && bidding.limit() <= Bidding::k_highestBid;
        int bid = m_robot.wantsToWin() || mustWin ? bidding.price() : bidding.limit() - 1;
        // A good player lets his friends win in turn, so that each of them has money of his own to be checked.
        if (isAmongFriends && m_robot.wantsToWin() && !mustWin && !isTurnToWin())
            bid = bidding.price() - 1;
        while (bidding.isBidTaken(bid))
            --bid;
        return bid;
    }

    bool isTurnToWin() const
    {
        std::vector<std::size_t> people;
        for (std::size_t bidder = 0; bidder < m_screen.m_bench.size(); ++bidder)
            if (m_screen.m_bench.profile(bidder)->isHuman())
                people.push_back(bidder);
        const auto turn = static_cast<std::size_t>(m_screen.m_show.biddingRound) % people.size();
        return people[turn] == m_screen.m_bidding.bidder();
    }

    Screen& m_screen;
};
