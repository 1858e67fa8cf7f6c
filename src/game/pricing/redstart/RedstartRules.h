#pragma once

#include <array>
#include <cstddef>

class FRandom;

// The rules of Redstart: a board of three by three cells whose middle column hides one mark, and two small items, each
// priced right earning the contestant one more mark of the outer columns.

inline constexpr std::size_t k_redstartItems = 2;
inline constexpr std::size_t k_redstartCells = 9;
inline constexpr std::size_t k_redstartRows = 3;
/// The cells of the left and right columns, in which the contestant places marks. Cells go row by row from the top
/// left.
inline constexpr std::array<std::size_t, 6> k_redstartOuterCells{0, 2, 3, 5, 6, 8};
/// The items' prices: from $10, a false price 10 to 20 percent off always differs from the real one.
inline constexpr float k_redstartLowest = 10;
inline constexpr float k_redstartHighest = 300;

class RedstartBoard {
public:
    /// A board whose hidden mark is in that row of the middle column.
    explicit RedstartBoard(std::size_t hiddenRow);
    static RedstartBoard deal(FRandom& random);

    std::size_t hiddenRow() const { return m_hiddenRow; }
    std::size_t hiddenCell() const { return 1 + 3 * m_hiddenRow; }
    /// The hidden mark counts as marked.
    bool isMarked(std::size_t cell) const { return m_cells.at(cell); }
    /// Only an outer cell that is still empty.
    bool canMark(std::size_t cell) const;
    /// Throws for a cell that `canMark` refuses.
    void mark(std::size_t cell);
    int marksPlaced() const { return m_marksPlaced; }
    /// A line of three, across or corner to corner, through the hidden mark. A column of the contestant's own marks is
    /// no line through it.
    bool isWinningBoard() const;

private:
    std::size_t m_hiddenRow;
    std::array<bool, k_redstartCells> m_cells{};
    int m_marksPlaced = 0;
};
