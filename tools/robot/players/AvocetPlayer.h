#pragma once

#include "game/pricing/avocet/Game_AvocetScreen.h"
#include "robot/players/GamePlayer.h"

/// It reads the two numbers that stand highest on the screen, so it wins only if the record shows what the rules hold.
class AvocetPlayer final : public GamePlayer {
public:
    using Screen = Game_AvocetScreen;

    AvocetPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        const bool isPrice = framedDigits() == std::to_wstring(m_screen.m_prizeProduct->roundedPrice());
        if (isPrice == m_robot.wantsToWin())
            m_robot.click(*m_screen.m_stop);
    }

    std::wstring framedDigits() const
    {
        auto numbers = m_screen.m_numbers;
        std::ranges::sort(numbers, {}, [](const FHandle<FLabel>& number) {
            return std::pair(number->getParent()->getTop(), number->getParent()->getLeft());
        });
        return std::wstring(textOf(numbers[0]->getText())).append(textOf(numbers[1]->getText()));
    }

    Screen& m_screen;
};
