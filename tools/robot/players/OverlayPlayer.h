#pragma once

#include "game/screen/OverlayScreen.h"
#include "robot/Robot.h"

/// The base of the players of all screens with the overlay. It closes whatever the monkey has opened over the game,
/// and only then lets `playScreen` have its turn.
class OverlayPlayer : public Player {
public:
    OverlayPlayer(Robot& robot, OverlayScreen& screen) : Player(robot), m_overlay(screen) {}

    void play() override
    {
        if (!closeOverlay())
            playScreen();
    }

    bool isOffLimits(const FWidget& widget) const override
    {
        return &widget == m_overlay.m_confirmYesButton.get() || &widget == m_overlay.m_adVisitButton.get() ||
               &widget == m_overlay.m_adLaterButton.get();
    }

protected:
    virtual void playScreen() {}

    /// Takes one step out of the overlay. False when nothing is open.
    bool closeOverlay()
    {
        const OverlayScreen& screen = m_overlay;
        const std::pair<const FWidget&, const FButton&> exits[] = {
            {*screen.m_confirmLayer, *screen.m_confirmNoButton},
            {*screen.m_helpLayer, *screen.m_helpCloseButton},
            {*screen.m_adLayer, *screen.m_adCloseButton},
            {*screen.m_pauseMenuLayer, *screen.m_resumeButton},
        };
        for (const auto& [layer, exit] : exits) {
            if (layer.isVisible()) {
                m_robot.click(exit);
                return true;
            }
        }
        // A screen that shows the options as a page of its own may keep their layer visible.
        if (m_robot.click(*screen.m_optionsDoneButton))
            return true;
        if (!getApplication().flags().popupsReplaying)
            return false;
        m_robot.click(FPoint{1, 1});
        return true;
    }

    /// Whether the host is in the middle of a line that the game waits for.
    bool isHostSpeaking() const { return m_overlay.dialogueBox()->isWaiting(); }

private:
    OverlayScreen& m_overlay;
};
