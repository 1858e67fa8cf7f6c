#pragma once

#include "game/pricing/turnstone/Game_TurnstoneScreen.h"
#include "robot/players/Dial.h"
#include "robot/players/GamePlayer.h"

/// To win it draws a golden card while one is on the rack, or else a kind it lacks, prices each item to the dollar and
/// turns every card. To lose it draws shells, prices every item twenty dollars off and turns every card.
class TurnstonePlayer final : public GamePlayer {
public:
    using Screen = Game_TurnstoneScreen;

    TurnstonePlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_boardOpen) {
            m_robot.click(m_screen.m_highlights[wantedCard()]->button());
            return;
        }
        const DigitDisplay& dial = *m_screen.m_dial;
        if (dial.isEnabled()) {
            const int price = static_cast<int>(m_screen.currentItem().price);
            const int guess = m_robot.wantsToWin() ? price : price > 50 ? price - 20 : price + 20;
            if (dialTowards(m_robot, dial, guess))
                m_robot.click(*m_screen.m_confirm);
            return;
        }
        if (m_screen.m_choosing)
            m_robot.click(*m_screen.m_turnCard);
    }

    std::size_t wantedCard() const
    {
        std::array<bool, k_turnstoneKinds> drawn{};
        for (std::size_t slot = 0; slot < m_screen.m_drawCount; ++slot)
            drawn[m_screen.m_deal[m_screen.m_drawn[slot]]] = true;
        const auto worth = [&](TurnstoneKind kind) {
            if (!m_robot.wantsToWin())
                return kind == k_shell ? 2 : kind == k_goldenCard ? 0 : 1;
            return kind == k_goldenCard ? 3 : drawn[kind] ? 1 : 2;
        };
        std::size_t best = k_turnstoneCards;
        for (std::size_t card = 0; card < k_turnstoneCards; ++card)
            if (m_screen.m_onRack[card] &&
                (best == k_turnstoneCards || worth(m_screen.m_deal[card]) > worth(m_screen.m_deal[best])))
                best = card;
        return best;
    }

    Screen& m_screen;
};
