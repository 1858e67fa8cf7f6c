#pragma once

#include "game/menus/hub/HubScreen.h"
#include "robot/players/OverlayPlayer.h"

/// Makes a contestant on a first run, and then starts what the robot has come to play. When that is over and the hub is
/// back, so is the run.
class HubPlayer final : public OverlayPlayer {
public:
    using Screen = HubScreen;

    HubPlayer(Robot& robot, Screen& hub) : OverlayPlayer(robot, hub), m_hub(hub) {}

    bool isOffLimits(const FWidget& widget) const override
    {
        // Besides quitting, the monkey must not start another kind of play than the one that was asked for.
        const bool startsPlay = widget.isWithin(*m_hub.m_soloPanel) || widget.isWithin(*m_hub.m_playerCountPanel) ||
                                &widget == m_hub.m_playGameButton.get();
        return startsPlay || &widget == m_hub.m_exitButton.get() || OverlayPlayer::isOffLimits(widget);
    }

private:
    void playScreen() override
    {
        const Goal goal = m_robot.options().goal;
        if (m_hub.panels().isBusy() || m_robot.click(*m_hub.m_nameTakenButton) ||
            m_robot.click(*m_hub.m_stopVideoButton))
            return;
        switch (m_hub.panels().current()) {
        case HubPanel::k_newContestant: return makeContestant();
        case HubPanel::k_mainMenu:
            if (goal == Goal::k_hub || m_robot.visitsTo(k_screenHub) > 1) {
                m_robot.shoot();
                return m_robot.finish();
            }
            return click(goal == Goal::k_multiplayer ? m_hub.m_friends : m_hub.m_solo);
        case HubPanel::k_solo:
            return click(goal == Goal::k_season ? m_hub.m_playSeason
                         : goal == Goal::k_show ? m_hub.m_playShow
                                                : m_hub.m_soloBackButton);
        case HubPanel::k_playerCount:
            return click(goal == Goal::k_multiplayer ? m_hub.m_playerCount.at(m_robot.options().players - 2)
                                                     : m_hub.m_playerCountBackButton);
        case HubPanel::k_setup: pickAnyCell(); return click(m_hub.m_nextPlayerButton);
        case HubPanel::k_credits: return click(m_hub.m_creditsBackButton);
        case HubPanel::k_animation: return click(m_hub.m_skipAnimationButton);
        case HubPanel::k_about: return click(m_hub.m_aboutBackButton);
        default: return click(m_hub.m_cancelButton);
        }
    }

    void makeContestant()
    {
        switch (m_hub.m_newContestantPage.step()) {
        case NewContestantPage::k_stepLook: pickAnyCell(); break;
        case NewContestantPage::k_stepAttitude: click(m_hub.m_attitudeButtons.at(m_robot.random().random(0, 3))); break;
        case NewContestantPage::k_stepName:
            while (!m_hub.m_entryField->getEntryText().empty())
                m_robot.pressKey(k_keyBackspace);
            m_robot.type(L"robin");
            if (const std::size_t others = getApplication().model().roster().profiles().size())
                click(m_hub.m_keyboard->key(static_cast<KeyCode>('A' + others)));
        }
        m_robot.wait(k_admiringMs);
        click(m_hub.m_nextStepButton);
    }

    void pickAnyCell()
    {
        m_robot.wait(k_admiringMs);
        if (const auto cells = m_hub.m_grid->shownItems(); !cells.empty())
            click(cells[m_robot.random().random(0, static_cast<int>(cells.size()) - 1)]->button());
    }

    void click(const FButton& button) { m_robot.click(button); }
    void click(const FHandle<FButton>& button) { m_robot.click(*button); }

    static constexpr int k_admiringMs = 700;

    Screen& m_hub;
};
