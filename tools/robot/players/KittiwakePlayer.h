#pragma once

#include "game/pricing/kittiwake/Game_KittiwakeScreen.h"
#include "robot/players/GamePlayer.h"

/// To win it says every digit right, but may slip on one in the first pass and mend it in the second. To lose it says
/// every digit wrong, mends the first two and asks for the reveal, which stops at the third.
class KittiwakePlayer final : public GamePlayer {
public:
    using Screen = Game_KittiwakeScreen;
    using Choice = KittiwakeBoard::Choice;

    KittiwakePlayer(Robot& robot, Screen& screen)
        : GamePlayer(robot, screen), m_screen(screen), m_slip(robot.random().index(KittiwakeBoard::k_columns + 1))
    {
    }

private:
    void playGame() override
    {
        const KittiwakeBoard& board = m_screen.m_board;
        if (m_screen.m_choosing) {
            const std::size_t column = m_screen.m_column;
            const bool right = m_robot.wantsToWin() && column != m_slip;
            choose(column, board.isPriceHigher(column) == right);
        } else if (m_screen.m_switching && !m_screen.m_rolling) {
            for (std::size_t column = KittiwakeBoard::k_columns; column-- > 0;) {
                const bool mend = m_robot.wantsToWin() || column >= KittiwakeBoard::k_columns - 2;
                if (mend && !board.isRight(column))
                    return choose(column, board.isPriceHigher(column));
            }
            m_robot.click(*m_screen.m_submitButton);
        }
    }

    void choose(std::size_t column, bool higher)
    {
        const std::size_t place = Screen::placeOf(column);
        m_robot.click(higher ? *m_screen.m_upButtons[place] : *m_screen.m_downButtons[place]);
    }

    Screen& m_screen;
    /// The column that a winning player gets wrong at first; none when it is past the last.
    std::size_t m_slip;
};
