#pragma once

#include "framework/core/FHandle.h"
#include "game/model/players/CastFiles.h"

class FPixmap;
class HubScreen;

/// Dresses the current player: a tab for each kind of item, and a last one where a code word is typed, which from
/// then on lists what the word has unlocked.
class OutfitPage {
public:
    static constexpr std::size_t k_codeWordTab = k_itemCategories.size();

    explicit OutfitPage(HubScreen& hub);

    /// Fills the editor panel.
    void showTab(std::size_t tab);
    void onCodeWordEntered();

private:
    struct Item {
        friend bool operator==(const Item&, const Item&) = default;

        ItemCategory category;
        int option;
    };

    std::vector<Item> ownedItems(ItemCategory category) const;
    /// What the accepted code word gives, by category and without repeats.
    std::vector<Item> collectCodeWordItems() const;
    void fillCodeWordTab(bool asksForWord);
    void fillItemCategoryPage(std::size_t tab);
    void showItems(std::vector<Item> items, int skin);
    void onOutfitItemChosen(std::size_t cell);
    void markWornItems();

    HubScreen& m_hub;
    std::vector<Item> m_items;
};
