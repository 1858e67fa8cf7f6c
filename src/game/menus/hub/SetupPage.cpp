#include "game/menus/hub/SetupPage.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/menus/hub/HubScreen.h"

SetupPage::SetupPage(HubScreen& hub) : m_hub(hub)
{
    hub.m_nextPlayerButton->setClickListener([this] { onSetupNextClicked(); });
    hub.m_previousPlayerButton->setClickListener([this] { onSetupPreviousClicked(); });
    for (const Source source : {k_savedProfiles, k_presetLooks})
        hub.m_sourceTabs[source]->setClickListener([this, source] { showSource(source); });
}

void SetupPage::beginMultiplayerSetup(std::size_t playerCount)
{
    if (!openSetupPage())
        return;
    m_playerCount = playerCount;
    m_accepted.clear();
    m_choice = firstFreeCell();
}

bool SetupPage::openSetupPage()
{
    return m_hub.panels().open(HubPanel::k_setup, [this] { show(); });
}

void SetupPage::show()
{
    const std::size_t player = m_accepted.size();
    // The last player's page slides out while the show loads, and nothing follows it.
    if (player == m_playerCount)
        return;
    m_hub.showEditorPage(*m_hub.m_setupWidgets, m_hub.m_playerTitles[player], m_hub.m_setupHint);
    m_hub.m_cancelButton->setCaption(m_hub.m_cancelCaption);
    m_hub.m_previousPlayerButton->setEnabled(player > 0);
    m_hub.m_nextPlayerButton->setCaption(player + 1 == m_playerCount ? m_hub.m_startCaption : m_hub.m_nextCaption);
    showSource(m_choice.source);
    choose(m_choice.source, m_choice.cell);
}

void SetupPage::showSource(Source source)
{
    for (const Source tab : {k_savedProfiles, k_presetLooks})
        m_hub.m_sourceTabs[tab]->setEnabled(tab != source);
    const auto onChosen = [this, source](std::size_t cell) { choose(source, cell); };
    if (source == k_savedProfiles)
        m_hub.showProfiles(onChosen);
    else
        m_hub.showPresetLooks(onChosen);
    markTakenCells(source);
}

void SetupPage::choose(Source source, std::size_t cell)
{
    VLVOModel& model = getApplication().model();
    m_choice = {source, cell,
                source == k_savedProfiles ? model.roster().profiles().at(cell)
                                          : makeSetupProfile(model.presetLook(cell))};
    markTakenCells(source);
    m_hub.contestant().previewLook(m_choice.profile->look);
    m_hub.contestant().showProfileOnNamePlate(*m_choice.profile);
}

void SetupPage::markTakenCells(Source source)
{
    m_hub.m_grid->setStates([&](std::size_t cell) {
        if (isTaken(source, cell))
            return MenuButtonItem::k_taken;
        return m_choice.source == source && m_choice.cell == cell ? MenuButtonItem::k_chosen : MenuButtonItem::k_free;
    });
}

bool SetupPage::isTaken(Source source, std::size_t cell) const
{
    if (std::ranges::any_of(m_accepted, [=](const Choice& it) { return it.source == source && it.cell == cell; }))
        return true;
    // Two saved contestants may look alike, but a guest is not given the very look of somebody who is in already:
    // the two would be told apart by their name tags only.
    if (source != k_presetLooks)
        return false;
    const AvatarRecord guest = getApplication().model().presetLook(cell);
    return std::ranges::any_of(m_accepted, [&](const Choice& it) {
        const AvatarRecord& look = it.profile->look;
        return look.baseAvatar == guest.baseAvatar && look.items == guest.items;
    });
}

SetupPage::Choice SetupPage::firstFreeCell() const
{
    std::size_t cell = 0;
    while (isTaken(k_presetLooks, cell))
        ++cell;
    return {k_presetLooks, cell};
}

FHandle<Profile> SetupPage::makeSetupProfile(const AvatarRecord& look) const
{
    FHandle<Profile> guest = getApplication().model().roster().createProfile();
    guest->look = look;
    guest->setName(m_hub.numberedPlayerName(m_accepted.size() + 1));
    return guest;
}

void SetupPage::onSetupNextClicked()
{
    if (!openSetupPage())
        return;
    m_accepted.push_back(m_choice);
    m_choice = firstFreeCell();
    if (m_accepted.size() < m_playerCount)
        return;

    ProfileList players;
    for (const Choice& choice : m_accepted)
        players.push_back(choice.profile);
    getApplication().goToScreen(getApplication().model().startMultiShow(std::move(players)));
}

void SetupPage::onSetupPreviousClicked()
{
    if (m_accepted.empty() || !openSetupPage())
        return;
    m_choice = m_accepted.back();
    m_accepted.pop_back();
}
