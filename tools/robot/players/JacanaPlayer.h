#pragma once

#include "game/pricing/jacana/Game_JacanaScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "robot/players/Browse.h"
#include "robot/players/GamePlayer.h"

/// It knows the prices: to win it walks to the dearest product and clicks it, to lose to one that costs less.
class JacanaPlayer final : public GamePlayer {
public:
    using Screen = Game_JacanaScreen;

    JacanaPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const ProductBrowser& browser = *m_screen.m_browser;
        if (!browser.isOpen())
            return;
        const std::size_t product = choose();
        if (browseTowards(m_robot, browser, product))
            m_robot.click(m_screen.m_glows.at(product)->button());
    }

    std::size_t choose() const
    {
        const JacanaGallery& gallery = m_screen.m_gallery;
        if (m_robot.wantsToWin())
            return gallery.highestPrice();
        for (std::size_t product = 0; product < k_jacanaProducts; ++product)
            if (!gallery.wins(product))
                return product;
        return 0;
    }

    Screen& m_screen;
};
