#pragma once

#include "game/pricing/whimbrel/Game_WhimbrelScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "robot/players/GamePlayer.h"

#include <algorithm>
#include <utility>

/// It draws whenever the bag is offered. To win it puts each digit in its square; to lose it always picks an open
/// square that is wrong, so that no digit is ever placed and the strikes come. A wrong square sends the digit back
/// into the bag, so a losing game draws the same digits and shows the same things until the strikes have come, which
/// may take minutes: each draw is progress, up to a number of draws by which any fair bag has given its strikes.
class WhimbrelPlayer final : public GamePlayer {
public:
    using Screen = Game_WhimbrelScreen;

    WhimbrelPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

    int progress() const override { return std::min(m_offers, k_drawsAtMost); }

private:
    void playGame() override
    {
        const bool choosing = m_screen.m_phase == WhimbrelPhase::k_WHPhaseChooseSquare;
        if (choosing && !std::exchange(m_offered, true))
            ++m_offers;
        m_offered = choosing;
        if (m_screen.m_phase == WhimbrelPhase::k_WHPhaseAwaitDraw) {
            m_robot.click(m_screen.m_drawPrompt->button());
            return;
        }
        if (!choosing)
            return;
        const WhimbrelBag& bag = m_screen.m_bag;
        const int digit = bag.tileValue(m_screen.m_currentTile);
        for (std::size_t square = 1; square < k_whimbrelSquares; ++square) {
            if (bag.isOpen(square) && (bag.digit(square) == digit) == m_robot.wantsToWin()) {
                m_robot.click(m_screen.m_squareBlinkers[square]->button());
                return;
            }
        }
    }

    /// A strike is one tile in five: sixty digits drawn come with fewer than three strikes in about one bag in 7,600.
    static constexpr int k_drawsAtMost = 60;

    Screen& m_screen;
    /// The draws whose squares it has seen offered.
    int m_offers = 0;
    bool m_offered = false;
};
