#pragma once

#include "game/pricing/redstart/Game_RedstartScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "robot/players/GamePlayer.h"

/// It knows where the redstart hides and which tag is true. To win it picks every real price and perches its first two
/// redstarts on the hidden one's row; to lose it picks the false prices, and is left with a single redstart.
class RedstartPlayer final : public GamePlayer {
public:
    using Screen = Game_RedstartScreen;

    RedstartPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        // The host's last words say what to do: they are read first.
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (m_screen.m_waiting == Screen::Waiting::k_mark) {
            m_robot.click(m_screen.m_cellGlows[pickCell()]->button());
        } else if (m_screen.m_waiting == Screen::Waiting::k_price) {
            const std::size_t realSide = m_screen.m_pairs[m_screen.m_productIndex].realSide;
            const std::size_t side = m_robot.wantsToWin() ? realSide : 1 - realSide;
            m_robot.click(m_screen.m_tagGlows[m_screen.tagOf(side)]->button());
        }
    }

    std::size_t pickCell() const
    {
        const RedstartBoard& board = m_screen.m_board;
        const std::size_t row = board.hiddenRow();
        if (m_robot.wantsToWin())
            for (const std::size_t cell : {3 * row, 3 * row + 2})
                if (board.canMark(cell))
                    return cell;
        for (const std::size_t cell : k_redstartOuterCells)
            if (board.canMark(cell))
                return cell;
        return k_redstartOuterCells[0];
    }

    Screen& m_screen;
};
