#pragma once

#include "game/pricing/egret/Game_EgretScreen.h"
#include "robot/players/Browse.h"
#include "robot/players/EgretStroke.h"
#include "robot/players/GamePlayer.h"

#include <algorithm>
#include <numeric>

/// It knows the prices. To win it puts the products in order from the cheapest and holes the putt; to lose it puts the
/// dearest first, which pays only the first slot, and misses.
class EgretPlayer final : public GamePlayer {
public:
    using Screen = Game_EgretScreen;

    EgretPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (strokeEgret(m_robot, m_screen.m_putting, m_robot.wantsToWin()))
            return;
        const ProductBrowser& browser = *m_screen.m_browser;
        if (browser.isOpen() && m_screen.m_picks < 3) {
            const std::size_t wanted = order().at(m_screen.m_picks);
            if (browseTowards(m_robot, browser, wanted))
                m_robot.click(*m_screen.m_pick);
        }
    }

    /// The products from the first slot to the last.
    std::array<std::size_t, k_egretProducts> order() const
    {
        std::array<std::size_t, k_egretProducts> products{};
        std::iota(products.begin(), products.end(), 0);
        const ProductList& onCards = m_screen.m_productsOnCards;
        const bool rising = m_robot.wantsToWin();
        std::ranges::sort(products, [&](std::size_t a, std::size_t b) {
            return rising ? onCards[a]->price < onCards[b]->price : onCards[a]->price > onCards[b]->price;
        });
        return products;
    }

    Screen& m_screen;
};
