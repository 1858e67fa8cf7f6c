#pragma once

#include "game/pricing/kestrel/Game_KestrelScreen.h"
#include "robot/players/GamePlayer.h"

/// To lose, it gets the last digit wrong, is told so, and lets the time run out.
class KestrelPlayer final : public GamePlayer {
public:
    using Screen = Game_KestrelScreen;

    KestrelPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        if (m_screen.dialogueBox()->isTyping() || m_robot.click(*m_screen.m_start) || !m_screen.m_running)
            return;
        for (std::size_t place = 0; place < Screen::k_places; ++place) {
            const KestrelBoard::Call call = choose(place);
            if (m_screen.m_board.call(place) != call)
                return m_robot.drag(middleOf(*m_screen.m_markers[place]),
                                    middleOf(*m_screen.m_targets[Screen::targetOf(place, call)]));
        }
        if (m_robot.wantsToWin() || !m_submitted)
            m_submitted = m_robot.click(*m_screen.m_submit);
    }

    KestrelBoard::Call choose(std::size_t place) const
    {
        const KestrelBoard::Call right = m_screen.m_board.rightCall(place);
        if (m_robot.wantsToWin() || place + 1 < Screen::k_places)
            return right;
        return right == KestrelBoard::k_higher ? KestrelBoard::k_lower : KestrelBoard::k_higher;
    }

    static FPoint middleOf(const FWidget& widget) { return widget.mapToScreen(widget.getCenter()); }

    Screen& m_screen;
    bool m_submitted = false;
};
