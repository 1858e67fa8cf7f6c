#pragma once

#include "game/pricing/curlew/Game_CurlewScreen.h"
#include "robot/players/Browse.h"
#include "robot/players/GamePlayer.h"

/// It knows the prices. To win, it buys its way to the least winning total; to lose, it goes over at once where it can,
/// and otherwise buys one at a time of what keeps it short.
class CurlewPlayer final : public GamePlayer {
public:
    using Screen = Game_CurlewScreen;

    CurlewPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.m_quantityButtons[0]->isEnabled()) {
            const int quantity = m_purchase ? m_purchase->quantity : 1;
            m_robot.click(*m_screen.m_quantityButtons.at(static_cast<std::size_t>(quantity - 1)));
            m_purchase.reset();
            return;
        }
        const ProductBrowser& browser = *m_screen.m_browser;
        if (!browser.isOpen())
            return;
        // The monkey may have bought the product that was chosen, and the arrows pass over what is bought.
        if (!m_purchase || m_screen.m_basket.isBought(m_purchase->product))
            m_purchase = choose();
        if (browseTowards(m_robot, browser, m_purchase->product))
            m_robot.click(*m_screen.m_selectButton);
    }

    CurlewPurchase choose() const
    {
        const CurlewBasket& basket = m_screen.m_basket;
        std::array<int, k_curlewProducts> prices{};
        std::array<bool, k_curlewProducts> bought{};
        for (std::size_t product = 0; product < k_curlewProducts; ++product) {
            prices[product] = basket.priceCents(product);
            bought[product] = basket.isBought(product);
        }
        if (m_robot.wantsToWin())
            if (const auto way = findCurlewWin(prices, bought, basket.totalCents()))
                return way->front();

        std::optional<CurlewPurchase> shortBy;
        for (std::size_t product = 0; product < k_curlewProducts; ++product) {
            if (bought[product])
                continue;
            const int most = basket.totalCents() + prices[product] * k_curlewMostOfOne;
            if (most > k_curlewLimitCents)
                return {product, k_curlewMostOfOne};
            if (basket.totalCents() + prices[product] < k_curlewTargetCents && !shortBy)
                shortBy = CurlewPurchase{product, 1};
        }
        return shortBy.value_or(CurlewPurchase{m_screen.m_browser->firstFree().value_or(0), 1});
    }

    Screen& m_screen;
    std::optional<CurlewPurchase> m_purchase;
};
