#pragma once

#include "game/pricing/merlin/Game_MerlinScreen.h"
#include "robot/players/GamePlayer.h"

/// It knows every price and every ticket. To win it calls each item right, punches the best hole left and keeps its
/// ticket; to lose it calls each item wrong. Between the two, it punches the worst hole and tries again.
class MerlinPlayer final : public GamePlayer {
public:
    using Screen = Game_MerlinScreen;

    MerlinPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        // The host's last words say what to do: they are read first.
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (m_screen.m_answering)
            return call();
        if (m_screen.m_boardState == Screen::Board::k_waiting && !m_screen.isWaiting())
            return m_robot.click(m_screen.m_gridArea->mapToScreen(m_screen.cellOf(pickHole()).center()),
                                 *m_screen.m_punchBoard);
        if (m_screen.m_boardState == Screen::Board::k_choosing)
            m_robot.click(m_robot.wantsToWin() ? *m_screen.m_keepButton : *m_screen.m_tryAgainButton);
    }

    void call()
    {
        const std::size_t item = m_screen.m_productIndex;
        callPrice(m_screen.m_prices[item], m_screen.m_falsePrices[item], *m_screen.m_higherButton,
                  *m_screen.m_lowerButton);
    }

    std::size_t pickHole() const
    {
        std::optional<std::size_t> pick;
        for (std::size_t hole = 0; hole < k_merlinHoles; ++hole) {
            if (m_screen.m_punched[hole])
                continue;
            const int value = m_screen.m_tickets[hole].value;
            if (!pick || (m_robot.wantsToWin() ? value > m_screen.m_tickets[*pick].value
                                               : value < m_screen.m_tickets[*pick].value))
                pick = hole;
        }
        return pick.value_or(0);
    }

    Screen& m_screen;
};
