#pragma once

#include "game/model/players/GameResult.h"
#include "game/screen/FalsePrice.h"
#include "platform/Geometry.h"

#include <array>
#include <cstddef>
#include <optional>

class FRandom;

// The rules of Merlin: four small items, each to be called higher or lower than a false price, a chip for each right
// call, and a board of fifty tickets on which each chip buys a punch.

inline constexpr std::size_t k_merlinItems = 4;
inline constexpr int k_merlinColumns = 10;
inline constexpr int k_merlinRows = 5;
inline constexpr std::size_t k_merlinHoles = 50;
/// The most a ticket is worth, and the most that the opening promises.
inline constexpr int k_merlinTopTicket = 10000;
/// A total from which the game counts as a big win.
inline constexpr int k_merlinBigWin = 5000;
/// The values of the tickets, from the least.
inline constexpr std::array k_merlinTicketValues{50, 100, 250, 500, 1000, 5000, 10000};
/// Every price, false or real, stands between these whole dollars.
inline constexpr FalsePriceBounds k_merlinPriceBounds{.low = 10, .high = 111};

/// A false price for an item whose price rounds to `price`, 10 to 50 percent off it and within the game's bounds. A
/// price that has none (the fetch keeps such prices out) is shown 50 percent off, or as $10 or $111.
int merlinFalsePrice(int price, FRandom& random);

/// A hole of the board, with the ticket that it hides. Where it lies and whether it is punched are the screen's.
struct BoardHole {
    int value = 0;
    bool secondChance = false;
};
using MerlinBoard = std::array<BoardHole, k_merlinHoles>;

/// Two tickets of $10,000, three of $5,000, five of $1,000 and ten each of $500, $250, $100 and $50; one of each ten
/// carries the second-chance mark. Each, from the largest down, goes into a hole drawn from those still empty.
MerlinBoard dealMerlinBoard(FRandom& random);

/// The hole whose cell holds the point, in the coordinates of the grid's corner, borders included: on a border that two
/// cells share the lower-numbered wins. Rows of ten from the top left.
std::optional<std::size_t> merlinHoleAt(FPoint point, FSize cell);

/// What the chips buy. A plain ticket costs a chip, and its value replaces what was held unless a second-chance
/// ticket came just before, to which it is added; a second-chance ticket costs nothing.
class MerlinPunches {
public:
    enum class Next {
        k_secondChance, ///< Punch again at once, for free.
        k_choice,       ///< Keep the total, or drop it and punch again.
        k_lastTicket,   ///< No chip is left: the total stands.
    };
    struct Punch {
        Next next;
        /// Less than the best seen so far, or a second $50: the crowd claps in sympathy rather than cheers.
        bool letDown = false;
    };

    explicit MerlinPunches(int chips) : m_chips(chips) {}

    Punch punch(const BoardHole& ticket);
    /// The value held is dropped, unpaid.
    void tryAgain();

    int chips() const { return m_chips; }
    int total() const { return m_total; }
    /// In the run of tickets now held.
    int secondChances() const { return m_secondChances; }
    /// The next ticket adds to the total.
    bool isAdding() const { return m_adding; }

private:
    int m_chips;
    int m_total = 0;
    int m_best = 0;
    int m_secondChances = 0;
    bool m_adding = false;
};

/// How the game ends with a total in hand.
struct MerlinOutcome {
    bool won = false;
    Grade grade = Grade::k_loss;
    /// Of $5,000 or more.
    bool bigWin = false;
};
MerlinOutcome merlinOutcome(int total);
