#include "game/pricing/redstart/RedstartRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Line = std::array<std::size_t, 3>;
constexpr std::array<Line, 8> k_lines{{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8}, // rows
    {0, 3, 6},
    {1, 4, 7},
    {2, 5, 8}, // columns
    {0, 4, 8},
    {2, 4, 6}, // diagonals
}};

} // namespace

RedstartBoard::RedstartBoard(std::size_t hiddenRow) : m_hiddenRow(hiddenRow)
{
    if (hiddenRow >= k_redstartRows)
        throw std::invalid_argument("no such row");
    m_cells[hiddenCell()] = true;
}

RedstartBoard RedstartBoard::deal(FRandom& random)
{
    return RedstartBoard(random.index(k_redstartRows));
}

bool RedstartBoard::canMark(std::size_t cell) const
{
    return std::ranges::count(k_redstartOuterCells, cell) == 1 && !m_cells.at(cell);
}

void RedstartBoard::mark(std::size_t cell)
{
    if (!canMark(cell))
        throw std::invalid_argument("that cell cannot take a mark");
    m_cells[cell] = true;
    ++m_marksPlaced;
}

bool RedstartBoard::isWinningBoard() const
{
    return std::ranges::any_of(k_lines, [this](const Line& line) {
        return std::ranges::count(line, hiddenCell()) == 1 &&
               std::ranges::all_of(line, [this](std::size_t cell) { return m_cells[cell]; });
    });
}
