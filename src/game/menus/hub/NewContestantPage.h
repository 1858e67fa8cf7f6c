#pragma once

#include "game/model/players/AvatarRecord.h"

class HubScreen;

/// Makes a contestant in three steps: a preset look, an attitude and a name.
class NewContestantPage {
public:
    enum Step { k_stepLook, k_stepAttitude, k_stepName };

    explicit NewContestantPage(HubScreen& hub);

    /// Fills the editor panel with the first step.
    void show();
    Step step() const { return m_step; }
    void onEnterKey();

private:
    void showStep(Step step);
    void onNextClicked();
    void onBaseAvatarChosen(std::size_t preset);
    void markAttitude();
    std::wstring suggestPlayerName() const;
    void createContestant();

    HubScreen& m_hub;
    Step m_step = k_stepLook;
    std::size_t m_baseAvatarChoice = 0;
};
