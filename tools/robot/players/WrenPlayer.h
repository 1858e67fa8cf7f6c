#pragma once

#include "framework/core/FRandom.h"
#include "game/pricing/wren/Game_WrenScreen.h"
#include "robot/players/GamePlayer.h"

#include <algorithm>

/// It flings a die that is still at home up the table, from the bottom of the table to the white line, and throws
/// again until one stops past the line. To lose, it makes the wrong call whenever it has one to make. A throw that
/// stops short looks like the one before it, so each throw is progress, up to a number that no fair table needs.
class WrenPlayer final : public GamePlayer {
public:
    using Screen = Game_WrenScreen;

    WrenPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

    int progress() const override { return std::min(m_throws, k_throwsAtMost); }

private:
    void playGame() override
    {
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (m_screen.m_callOffered)
            return call();
        if (m_screen.m_awaitingThrow) {
            fling(pickDie());
            ++m_throws;
        }
    }

    void call()
    {
        // A moment to think, in which the buttons can be seen.
        m_robot.wait(k_thinkingMs);
        if (!m_screen.m_callOffered)
            return;
        const std::size_t place = m_screen.m_place;
        const int digit = m_screen.m_board.digit(place);
        const bool higher = WrenBoard::rightCall(digit, m_screen.m_board.face(place)) == WrenBoard::Call::k_higher;
        m_robot.click(higher == m_robot.wantsToWin() ? *m_screen.m_higher : *m_screen.m_lower);
    }

    std::size_t pickDie() const
    {
        for (std::size_t die = 0; die < Screen::k_places; ++die)
            if (m_screen.m_corners[die] == m_screen.m_homes[die])
                return die;
        return 0;
    }

    /// With real pointer motion: the screen takes the throw from the last updates of the drag.
    void fling(std::size_t die)
    {
        const FImage& image = *m_screen.m_dice[die];
        const int lineY = m_screen.m_landingZone->getRect().bottom;
        const FPoint from = image.getCenter();
        const FPoint to{from.x + m_robot.random().random(-24, 24), lineY - image.getHeight() / 2 + 2};
        m_robot.drag(image.mapToScreen(from), image.mapToScreen(to));
    }

    static constexpr int k_thinkingMs = 800;
    /// A third to a half of its throws pass the line: the four places need far fewer.
    static constexpr int k_throwsAtMost = 100;

    Screen& m_screen;
    int m_throws = 0;
};
