#pragma once

#include "game/model/players/Profile.h"

class HubScreen;

/// The set-up of a multiplayer show. Each player in turn takes a saved contestant that nobody before them has taken,
/// or a preset look that nobody before them wears; when the last has, the show starts.
class SetupPage {
public:
    explicit SetupPage(HubScreen& hub);

    void beginMultiplayerSetup(std::size_t playerCount);
    bool hasPreviousPlayer() const { return !m_accepted.empty(); }

private:
    enum Source { k_savedProfiles, k_presetLooks };

    struct Choice {
        Source source = k_presetLooks;
        std::size_t cell = 0;
        FHandle<Profile> profile;
    };

    bool openSetupPage();
    void show();
    void showSource(Source source);
    void choose(Source source, std::size_t cell);
    void markTakenCells(Source source);
    bool isTaken(Source source, std::size_t cell) const;
    Choice firstFreeCell() const;
    FHandle<Profile> makeSetupProfile(const AvatarRecord& look) const;
    void onSetupNextClicked();
    void onSetupPreviousClicked();

    HubScreen& m_hub;
    std::size_t m_playerCount = 0;
    /// In turn order. The player being set up is the next.
    std::vector<Choice> m_accepted;
    Choice m_choice;
};
