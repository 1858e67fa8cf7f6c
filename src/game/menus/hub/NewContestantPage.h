#pragma once

#include "game/model/players/AvatarRecord.h"

#include <optional>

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
    static constexpr std::size_t k_suggestedNames = 12;

    void showStep(Step step);
    void onNextClicked();
    void onBackClicked();
    void onNameTakenClosed();
    void onBaseAvatarChosen(std::size_t preset);
    void onAttitudeChosen(Attitude attitude);
    void markAttitude();
    /// The player text with the first of the numbers 1 to 12 that no contestant's name has.
    std::optional<std::wstring> suggestPlayerName() const;
    void createContestant();

    HubScreen& m_hub;
    Step m_step = k_stepLook;
    std::size_t m_baseAvatarChoice = 0;
};
