#include "game/menus/hub/OutfitPage.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/menus/hub/HubScreen.h"

namespace {

/// In the order of their unlock kinds.
constexpr std::array<std::wstring_view, k_codeWordCount> k_codeWords{L"GALAXY", L"MOONBEAM", L"HOLLOW"};

Profile& player()
{
    return *getApplication().model().humanPlayer();
}

} // namespace

OutfitPage::OutfitPage(HubScreen& hub) : m_hub(hub)
{
    hub.m_codeWordButton->setClickListener([this] { onCodeWordEntered(); });
    for (std::size_t tab = 0; tab < hub.m_outfitTabs.size(); ++tab)
        hub.m_outfitTabs[tab]->setClickListener([this, tab] { showTab(tab); });
}

void OutfitPage::showTab(std::size_t tab)
{
    const bool asksForWord = tab == k_codeWordTab && getApplication().settings().unlocked == k_unlockNone;
    m_hub.showEditorPage(*m_hub.m_outfitWidgets, m_hub.m_outfitTitle,
                         asksForWord ? m_hub.m_codeWordHint : m_hub.m_tabHints[tab]);
    for (std::size_t other = 0; other < m_hub.m_outfitTabs.size(); ++other)
        m_hub.m_outfitTabs[other]->setEnabled(other != tab);
    m_hub.m_codeWordButton->setVisible(asksForWord);

    if (tab == k_codeWordTab)
        fillCodeWordTab(asksForWord);
    else
        fillItemCategoryPage(tab);
}

/// Until a code word is accepted the tab asks for one; then it lists what the word gave.
void OutfitPage::fillCodeWordTab(bool asksForWord)
{
    if (asksForWord) {
        m_hub.m_entryField->setEntryText({});
        m_hub.showTextEntry();
    } else {
        showItems(collectCodeWordItems(), MenuButtonList::k_plainSkin);
    }
}

void OutfitPage::fillItemCategoryPage(std::size_t tab)
{
    showItems(ownedItems(k_itemCategories[tab]), static_cast<int>(tab));
}

void OutfitPage::onCodeWordEntered()
{
    const auto word = std::ranges::find(k_codeWords, m_hub.m_entryField->getEntryText());
    if (word == k_codeWords.end())
        return;
    getApplication().settings().unlocked = k_unlockFirstCodeWord + static_cast<int>(word - k_codeWords.begin());
    getApplication().saveParams();
    showTab(k_codeWordTab);
}

std::vector<OutfitPage::Item> OutfitPage::ownedItems(ItemCategory category) const
{
    std::vector<Item> items;
    for (const int option : player().unlockedItems(player().look.sex(), category))
        items.push_back({category, option});
    return items;
}

std::vector<OutfitPage::Item> OutfitPage::collectCodeWordItems() const
{
    VLVOOnlineUserInterface& application = getApplication();
    const auto unlocks = application.model().unlocksOfKind(application.settings().unlocked, player().look.sex());
    std::vector<Item> items;
    for (const ItemCategory category : k_itemCategories) {
        for (const UnlockRecord& unlock : unlocks) {
            if (unlock.category == category && std::ranges::count(items, Item{category, unlock.item}) == 0)
                items.push_back({category, unlock.item});
        }
    }
    return items;
}

void OutfitPage::showItems(std::vector<Item> items, int skin)
{
    m_items = std::move(items);
    const BaseAvatar base = BaseAvatar::of(player().look);
    MenuButtonList::Pictures previews;
    for (const Item& item : m_items)
        previews.push_back(m_hub.itemPreviewImage(base, item.category, item.option));
    m_hub.m_grid->setSkin(skin);
    m_hub.m_grid->setClickDelegate([this](std::size_t cell) { onOutfitItemChosen(cell); });
    m_hub.m_grid->showItems(previews);
    markWornItems();
}

void OutfitPage::onOutfitItemChosen(std::size_t cell)
{
    const auto [category, option] = m_items[cell];
    m_hub.contestant().wear(category, option);
    player().look.item(category) = option;
    ++player().lookRevision;
    markWornItems();
}

void OutfitPage::markWornItems()
{
    m_hub.m_grid->setStates([this](std::size_t cell) {
        const auto [category, option] = m_items[cell];
        return player().look.item(category) == option ? MenuButtonItem::k_chosen : MenuButtonItem::k_free;
    });
}
