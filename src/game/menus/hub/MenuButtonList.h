#pragma once

#include "game/menus/hub/MenuButtonItem.h"

#include <span>

/// The editor's grid of pictures to choose from: three rows of four, which appear one after another.
class MenuButtonList final : public FWidgetContainer {
public:
    static constexpr std::uint32_t k_typeHash = 0x3ce48c88;
    static constexpr std::size_t k_cellCount = 12;
    /// Any skin but the five of the outfit tabs is the plain plate.
    static constexpr int k_plainSkin = -1;

    using Pictures = std::vector<FHandle<FPixmap>>;

    /// The cells share the list's rectangle among them.
    void buildItems(const Bank066Binding& looks);

    /// The plate of every cell: that of outfit tab `index`, or the plain one.
    void setSkin(int index);
    /// Told which cell was clicked.
    void setClickDelegate(FDelegate<std::size_t> onClick);
    /// Pictures beyond the twelfth are left out. All cells are free at first. With a seat, the cells beyond the
    /// pictures show it, as places still to take.
    void showItems(const Pictures& pictures, const FHandle<FPixmap>& emptySeat = {});
    void hideItems();
    /// Asks for the state of each cell that is shown.
    void setStates(const std::function<MenuButtonItem::State(std::size_t cell)>& stateOf);
    /// Frees all the others.
    void choose(std::size_t cell);
    /// The shown cells grow under the pointer, while the grid is seen.
    void updateHover();

    void update(FRenderer& renderer, int elapsedMs) override;

    std::span<const FHandle<MenuButtonItem>> shownItems() const { return std::span(m_items).first(m_shownCount); }

private:
    /// What a click chose is dealt with before another click is heard, so that two clicks in a row cannot both
    /// choose.
    void onCellClicked(std::size_t cell);

    std::vector<FHandle<MenuButtonItem>> m_items;
    std::size_t m_shownCount = 0;
    FDelegate<std::size_t> m_onClick;
    const Bank066Binding* m_looks = nullptr;
    FHandle<FPixmap> m_plate;
    bool m_takesClicks = true;
};
