#pragma once

#include "game/pricing/sanderling/Game_SanderlingScreen.h"
#include "robot/players/GamePlayer.h"

/// It knows which item is offered at half price and which box holds the cash. To lose, it picks the other item and
/// the first empty box.
class SanderlingPlayer final : public GamePlayer {
public:
    using Screen = Game_SanderlingScreen;

    SanderlingPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_choosingItem) {
            const std::size_t half = m_screen.m_offer.halfPriceItem;
            const std::size_t side = m_robot.wantsToWin() ? half : 1 - half;
            m_robot.click(m_screen.m_itemGlows[m_screen.firstItem() + side]->button());
        } else if (m_screen.m_choosingBox) {
            m_robot.click(m_screen.m_boxGlows[static_cast<std::size_t>(pickBox())]->button());
        }
    }

    int pickBox() const
    {
        const SanderlingBoard& board = m_screen.m_board;
        if (m_robot.wantsToWin())
            return board.winningBox();
        for (int box = 0; box < k_sanderlingBoxes; ++box)
            if (!board.isRemoved(box) && box != board.winningBox())
                return box;
        return board.winningBox();
    }

    Screen& m_screen;
};
