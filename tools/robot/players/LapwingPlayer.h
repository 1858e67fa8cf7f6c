#pragma once

#include "game/pricing/lapwing/Game_LapwingScreen.h"
#include "robot/players/GamePlayer.h"

/// It knows which digit is right. To win it picks every right digit and drops each chip over the middle of the board;
/// to lose it picks every wrong one, keeps the single chip, and lets it go a little way left of the middle. Where a
/// chip lands is chance, wherever it is let go: a single chip ends in one of the two empty slots one fall in five when
/// let go by a wall and one in three over the middle, so a losing run of this game loses only on some seeds (of 1 to 5,
/// only on 2) and otherwise wins a small amount. Chips are carried with the mouse, from the tray to the board.
class LapwingPlayer final : public GamePlayer {
public:
    using Screen = Game_LapwingScreen;

    LapwingPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (m_screen.m_choiceOpen)
            return pickDigit();
        if (m_screen.m_dragEnabled && !m_screen.m_carried.isCarrying())
            dropChip();
    }

    void pickDigit()
    {
        const bool tensWrong = m_screen.m_priceChoices[m_screen.currentItem()].tensWrong;
        const bool pickTens = m_robot.wantsToWin() != tensWrong;
        m_robot.click(pickTens ? *m_screen.m_tensButton : *m_screen.m_onesButton);
    }

    /// From the top chip of the tray to the band over the pegs, and let go there.
    void dropChip()
    {
        const FImage& chip = *m_screen.topChip();
        const FWidget& zone = *m_screen.m_dropZone;
        FPoint target = zone.mapToScreen(zone.getCenter());
        if (!m_robot.wantsToWin())
            target.x -= k_losingReach;
        m_robot.drag(chip.mapToScreen(chip.getCenter()), target, k_carryFrames);
    }

    static constexpr int k_carryFrames = 12;
    /// The fall from the pegs turns on single pixels, and on every draw of chance on the way down.
    static constexpr int k_losingReach = 54;

    Screen& m_screen;
};
