#pragma once

#include "game/rounds/bidding/BiddersBenchScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// Wins with the exact price, and loses with the highest bid that is allowed.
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
        // Among friends somebody has to win: after one pass that is all over, they do.
        const bool mustWin =
            m_screen.m_show.mode == ShowMode::k_multiplayer && bidding.limit() <= Bidding::k_highestBid;
        int bid = m_robot.wantsToWin() || mustWin ? bidding.price() : bidding.limit() - 1;
        while (bidding.isBidTaken(bid))
            --bid;
        return bid;
    }

    Screen& m_screen;
};
