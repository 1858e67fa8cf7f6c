#include "game/menus/hub/ProfilePage.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/menus/hub/HubScreen.h"

namespace {

Roster& roster()
{
    return getApplication().model().roster();
}

std::size_t currentIndex()
{
    return std::ranges::find(roster().profiles(), roster().currentProfile()) - roster().profiles().begin();
}

} // namespace

ProfilePage::ProfilePage(HubScreen& hub) : m_hub(hub)
{
    hub.m_newPlayerButton->setClickListener([this] { onNewPlayerClicked(); });
    hub.m_deletePlayerButton->setClickListener([this] { onDeletePlayerClicked(); });
}

void ProfilePage::onNewPlayerClicked()
{
    m_hub.openBaseAvatarPage();
}

/// The contestant goes only once the player has said so.
void ProfilePage::onDeletePlayerClicked()
{
    m_hub.showConfirmDialog(HubScreen::Question::k_deleteContestant, [this] { deleteChosenProfile(); });
}

void ProfilePage::show()
{
    m_hub.showEditorPage(*m_hub.m_profileWidgets, m_hub.m_profilesTitle, m_hub.m_profilesHint);
    m_hub.showProfiles([this](std::size_t index) { onProfileChosen(index); });
    m_hub.m_deletePlayerButton->setEnabled(roster().profiles().size() > 1);
    m_hub.m_newPlayerButton->setEnabled(roster().profiles().size() < Roster::k_mostProfiles);
    onProfileChosen(currentIndex());
}

void ProfilePage::onProfileChosen(std::size_t index)
{
    m_hub.m_grid->choose(index);
    m_hub.makeProfileCurrent(roster().profiles().at(index));
    m_hub.contestant().previewPlayer();
}

void ProfilePage::deleteChosenProfile()
{
    roster().removeProfile(currentIndex());
    show();
}
