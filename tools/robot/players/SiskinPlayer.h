#pragma once

#include "game/pricing/siskin/Game_SiskinScreen.h"
#include "robot/players/GamePlayer.h"

/// It knows every price and where the ball lies. To win it calls each item right and lays its chips on the ball's cup
/// first, and picks the ball's cup for the bonus; to lose it calls each item wrong.
class SiskinPlayer final : public GamePlayer {
public:
    using Screen = Game_SiskinScreen;

    SiskinPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        // The host's last words say what to do: they are read first.
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (m_screen.m_answering)
            return call();
        if (m_screen.m_placing)
            return clickCup(wantedCup([&](std::size_t cup) { return !m_screen.m_chipPlaced[cup]; }));
        if (m_screen.m_bonusPicking)
            clickCup(wantedCup([](std::size_t) { return true; }));
    }

    void call()
    {
        const std::size_t item = m_screen.m_item;
        callPrice(m_screen.m_prices[item], m_screen.m_falsePrices[item], *m_screen.m_higherButton,
                  *m_screen.m_lowerButton);
    }

    /// The ball's cup if it will do and the robot wants to win, else the first other one that will.
    template <class Free>
    std::size_t wantedCup(Free isFree) const
    {
        const std::size_t ball = m_screen.m_ballIndex;
        if (m_robot.wantsToWin() && isFree(ball))
            return ball;
        for (std::size_t cup = 0; cup < k_siskinShells; ++cup)
            if (cup != ball && isFree(cup))
                return cup;
        return ball;
    }

    void clickCup(std::size_t cup)
    {
        const FWidget& area = *m_screen.m_hitAreas[cup];
        m_robot.click(area.mapToScreen(area.getCenter()));
    }

    Screen& m_screen;
};
