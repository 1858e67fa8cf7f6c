#pragma once

#include <cstddef>

class HubScreen;

/// Lists the saved contestants, to play as one of them, to add one or to delete one.
class ProfilePage {
public:
    explicit ProfilePage(HubScreen& hub);

    /// Fills the editor panel.
    void show();

private:
    void onNewPlayerClicked();
    void onDeletePlayerClicked();
    void onProfileChosen(std::size_t index);
    void deleteChosenProfile();

    HubScreen& m_hub;
};
