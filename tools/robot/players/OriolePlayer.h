#pragma once

#include "game/pricing/oriole/Game_OrioleScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ImageButton.h"
#include "robot/players/GamePlayer.h"

/// It reads the tags: to win it hangs each on its own product and presses Done; to lose it hangs each on the next
/// product along, presses Done once, and lets the clock run out with none right.
class OriolePlayer final : public GamePlayer {
public:
    using Screen = Game_OrioleScreen;

    OriolePlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (!m_screen.m_awaiting || m_screen.m_currentProduct < 0 || (m_pressedDone && !m_robot.wantsToWin()))
            return;
        const OrioleBoard& board = m_screen.m_board;
        const auto current = static_cast<std::size_t>(m_screen.m_currentProduct);
        const std::size_t wanted = tagFor(current);
        const std::optional<std::size_t> hanging = board.tagOn(current);
        if (hanging == wanted) {
            if (const std::optional<std::size_t> wrong = firstWrong()) {
                walkTowards(*wrong);
            } else {
                m_pressedDone = true;
                m_robot.click(*m_screen.m_done);
            }
        } else if (hanging) {
            m_robot.click(m_screen.m_slotBlinkers.at(current)->button());
        } else if (!board.isHung(wanted)) {
            m_robot.click(m_screen.m_rackBlinkers.at(wanted)->button());
        } else {
            for (std::size_t product = 0; product < k_orioleProducts; ++product)
                if (board.tagOn(product) == wanted)
                    walkTowards(product);
        }
    }

    /// The tag that shows the price of the product, or of the next one along.
    std::size_t tagFor(std::size_t product) const
    {
        const std::size_t price = m_robot.wantsToWin() ? product : (product + 1) % k_orioleProducts;
        for (std::size_t tag = 0; tag < k_orioleProducts; ++tag)
            if (m_screen.m_board.priceOn(tag) == price)
                return tag;
        return 0;
    }

    std::optional<std::size_t> firstWrong() const
    {
        for (std::size_t product = 0; product < k_orioleProducts; ++product)
            if (m_screen.m_board.tagOn(product) != tagFor(product))
                return product;
        return std::nullopt;
    }

    void walkTowards(std::size_t product)
    {
        const auto current = static_cast<std::size_t>(m_screen.m_currentProduct);
        m_robot.click((product < current ? m_screen.m_previous : m_screen.m_next)->button());
    }

    Screen& m_screen;
    bool m_pressedDone = false;
};
