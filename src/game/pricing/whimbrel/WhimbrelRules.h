#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class FRandom;

inline constexpr std::size_t k_whimbrelSquares = 5;
/// Tiles 0 to 3 carry the digits of squares 1 to 4 in a shuffled order; tile 4 is the strike.
inline constexpr std::size_t k_whimbrelTiles = 5;
inline constexpr std::size_t k_whimbrelStrikeTile = 4;
inline constexpr int k_whimbrelStrikes = 3;

/// A price of five digits, played square by square. Square 0 shows its digit from the start; the other four digits
/// are tiles in a bag, with one strike tile. A digit drawn is placed by choosing its square: the right one keeps it,
/// a wrong one sends it back into the bag. The strike tile counts a strike and goes back too. The game is won when
/// the last square fills, which the last digit does by itself, and lost at the third strike.
class WhimbrelBag {
public:
    /// Five digits, with leading zeros below 10,000; only the last five of a larger price count.
    explicit WhimbrelBag(int price, FRandom& random);

    int digit(std::size_t square) const { return m_digits.at(square); }
    /// The digit on a tile; 0 on the strike tile.
    int tileValue(std::size_t tile) const { return m_tileValues.at(tile); }
    static bool isStrike(std::size_t tile) { return tile == k_whimbrelStrikeTile; }

    bool isOpen(std::size_t square) const { return m_open.at(square); }
    int openSquares() const;
    /// Placed tiles have left the game; the others go back into the bag between draws.
    bool isInPlay(std::size_t tile) const { return m_inPlay.at(tile); }
    std::vector<std::size_t> tilesInPlay() const;

    /// Any of the tiles in play, each as likely. A strike counts at once, even with one square left.
    std::size_t draw(FRandom& random);
    std::optional<std::size_t> drawn() const { return m_drawn; }
    /// The drawn tile is a digit, and only one square is open: it goes there without a choice.
    bool fillsByItself() const;

    /// The drawn digit tried on a square that is open. The right square keeps it; a wrong one costs nothing.
    bool place(std::size_t square);
    /// The drawn digit goes into the last open square, which is the square it fills by itself.
    std::size_t placeLast();

    int strikes() const { return m_strikes; }
    bool isWon() const { return openSquares() == 0; }
    bool isLost() const { return m_strikes >= k_whimbrelStrikes; }

private:
    void fill(std::size_t square, std::size_t tile);

    std::array<int, k_whimbrelSquares> m_digits{};
    std::array<int, k_whimbrelTiles> m_tileValues{};
    std::array<bool, k_whimbrelSquares> m_open{};
    std::array<bool, k_whimbrelTiles> m_inPlay{};
    std::optional<std::size_t> m_drawn;
    int m_strikes = 0;
};
