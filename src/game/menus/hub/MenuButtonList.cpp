#include "game/menus/hub/MenuButtonList.h"

#include "bindings/Bank066Binding.h"

namespace {

constexpr int k_columns = 4;
constexpr int k_rows = 3;
constexpr int k_gap = 8;
constexpr int k_appearIntervalMs = 50;

} // namespace

void MenuButtonList::buildItems(const Bank066Binding& looks)
{
    m_looks = &looks;
    constexpr int margin = ZoomingButton::k_margin;
    const FSize pitch{(getWidth() - 2 * margin + k_gap) / k_columns, (getHeight() - 2 * margin + k_gap) / k_rows};
    for (int cell = 0; cell < k_columns * k_rows; ++cell) {
        const FPoint corner{margin + cell % k_columns * pitch.width, margin + cell / k_columns * pitch.height};
        const FRect rect = FRect::at(corner, {pitch.width - k_gap, pitch.height - k_gap});
        m_items.push_back(makeChild<MenuButtonItem>(looks, rect));
        m_items.back()->setClickDelegate([this, cell] { onCellClicked(cell); });
    }
}

void MenuButtonList::setSkin(int index)
{
    const auto& tabPlates = m_looks->m_tabPlates;
    m_plate =
        index >= 0 && static_cast<std::size_t>(index) < tabPlates.size() ? tabPlates[index] : m_looks->m_plainPlate;
    for (const auto& item : m_items)
        item->setPlate(m_plate);
}

void MenuButtonList::setClickDelegate(FDelegate<std::size_t> onClick)
{
    m_onClick = std::move(onClick);
}

void MenuButtonList::showItems(const Pictures& pictures, const FHandle<FPixmap>& emptySeat)
{
    hideItems();
    m_shownCount = std::min(pictures.size(), m_items.size());
    for (std::size_t cell = 0; cell < m_shownCount; ++cell) {
        // A seat may have taken the plate's place.
        m_items[cell]->setPlate(m_plate);
        m_items[cell]->show(pictures[cell], static_cast<int>(cell) * k_appearIntervalMs);
    }
    if (emptySeat)
        for (std::size_t cell = m_shownCount; cell < m_items.size(); ++cell)
            m_items[cell]->showEmpty(emptySeat, static_cast<int>(cell) * k_appearIntervalMs);
}

void MenuButtonList::onCellClicked(std::size_t cell)
{
    if (!std::exchange(m_takesClicks, false))
        return;
    m_onClick(cell);
    post([this] { m_takesClicks = true; });
}

void MenuButtonList::hideItems()
{
    for (const auto& item : m_items)
        item->hide();
    m_shownCount = 0;
}

void MenuButtonList::setStates(const std::function<MenuButtonItem::State(std::size_t)>& stateOf)
{
    for (std::size_t cell = 0; cell < m_shownCount; ++cell)
        m_items[cell]->setState(stateOf(cell));
}

void MenuButtonList::updateHover()
{
    if (!isVisible())
        return;
    for (std::size_t cell = 0; cell < m_shownCount; ++cell)
        m_items[cell]->updateHover();
}

void MenuButtonList::update(FRenderer& renderer, int elapsedMs)
{
    updateHover();
    FWidgetContainer::update(renderer, elapsedMs);
}

void MenuButtonList::choose(std::size_t cell)
{
    setStates([cell](std::size_t other) { return other == cell ? MenuButtonItem::k_chosen : MenuButtonItem::k_free; });
}
