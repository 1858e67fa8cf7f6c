#include "game/screen/ProductBrowser.h"

#include "game/widgets/ImageButton.h"

#include <algorithm>
#include <cstdlib>

ProductBrowser::ProductBrowser(PricingGameScreen& game, Controls controls, Layout layout)
    : m_game(game), m_controls(std::move(controls)), m_layout(std::move(layout)), m_taken(m_layout.count)
{
    for (ImageButton* arrow : m_controls.previous)
        arrow->button().setClickListener(game.then([this] { previous(); }));
    for (ImageButton* arrow : m_controls.next)
        arrow->button().setClickListener(game.then([this] { next(); }));
    disableControls();
}

void ProductBrowser::open(std::optional<std::size_t> at)
{
    if (!at)
        at = firstFree();
    if (!at)
        return close();
    m_open = true;
    moveTo(*at, [this] {
        setControls();
        showHints();
    });
}

void ProductBrowser::close()
{
    m_open = false;
    ++m_move;
    m_moving = false;
    disableControls();
    if (m_layout.changed)
        m_layout.changed();
}

void ProductBrowser::take(std::size_t product)
{
    m_taken.at(product) = true;
    if (m_open && !m_moving)
        setControls();
}

void ProductBrowser::lookAt(std::size_t product, Step arrived)
{
    close();
    moveTo(product, std::move(arrived));
}

std::size_t ProductBrowser::takenCount() const
{
    return static_cast<std::size_t>(std::ranges::count(m_taken, true));
}

std::optional<std::size_t> ProductBrowser::firstFree() const
{
    const auto free = std::ranges::find(m_taken, false);
    if (free == m_taken.end())
        return {};
    return static_cast<std::size_t>(free - m_taken.begin());
}

std::optional<std::size_t> ProductBrowser::nearestFree(std::size_t from, int direction) const
{
    for (auto product = static_cast<std::ptrdiff_t>(from) + direction;
         product >= 0 && product < static_cast<std::ptrdiff_t>(m_taken.size()); product += direction)
        if (!m_taken[static_cast<std::size_t>(product)])
            return static_cast<std::size_t>(product);
    return {};
}

void ProductBrowser::browse(int direction)
{
    if (!m_open || m_moving)
        return;
    if (const std::optional<std::size_t> target = nearestFree(m_current, direction))
        moveTo(*target, [this] {
            setControls();
            showHints();
        });
}

void ProductBrowser::moveTo(std::size_t product, Step arrived)
{
    const int distance = std::abs(static_cast<int>(product) - static_cast<int>(m_current));
    FTiming timing = m_layout.move;
    if (m_layout.moveTimeByDistance)
        timing.ms *= distance;
    m_current = product;
    m_moving = true;
    disableControls();
    if (m_layout.changed)
        m_layout.changed();
    m_game.moveToView(
        m_layout.firstView + static_cast<int>(product),
        [this, move = ++m_move, arrived = std::move(arrived)] {
            if (move != m_move)
                return;
            m_moving = false;
            m_game.goTo(arrived);
        },
        timing);
}

void ProductBrowser::setControls()
{
    const auto setArrows = [this](const std::vector<ImageButton*>& arrows, int direction) {
        for (std::size_t index = 0; index < arrows.size(); ++index) {
            const std::size_t at = arrows.size() == 1 ? m_current : index;
            arrows[index]->setEnabled(m_open && nearestFree(at, direction).has_value());
        }
    };
    setArrows(m_controls.previous, -1);
    setArrows(m_controls.next, 1);
    if (m_controls.pick)
        m_controls.pick->setEnabled(m_open && !m_taken.at(m_current));
    if (m_layout.changed)
        m_layout.changed();
}

void ProductBrowser::disableControls()
{
    for (const auto* arrows : {&m_controls.previous, &m_controls.next})
        for (ImageButton* arrow : *arrows)
            arrow->setEnabled(false);
    if (m_controls.pick)
        m_controls.pick->setEnabled(false);
}

void ProductBrowser::showHints()
{
    const bool atEnd = !nearestFree(m_current, 1) && !m_layout.hintsAtEnd.empty();
    m_game.clearPopups();
    for (const Hint& hint : atEnd ? m_layout.hintsAtEnd : m_layout.hints)
        m_game.addHint(hint.text, hint.side, *hint.anchor);
}
