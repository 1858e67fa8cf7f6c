#pragma once

#include "game/model/players/GameResult.h"
#include "game/screen/FalsePrice.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

class FRandom;

// The rules of Siskin: four shells in a row over one ball, four items each called higher or lower than a false price,
// and a chip for each right call to lay on a shell. The shells are places: the ball, the chips and every decision go
// by position, and only the pictures of the shells move between them.

inline constexpr std::size_t k_siskinShells = 4;
inline constexpr std::size_t k_siskinItems = 4;
inline constexpr int k_siskinSwaps = 4;
/// What a right pick of the bonus shell pays, on top of the prize.
inline constexpr int k_siskinBonus = 500;
/// The prize in cash, when the script has none.
inline constexpr std::array k_siskinCashPrizes{2500, 5000, 7500};
/// Whole dollars of the items: each has a false price 10 to 50 percent off.
inline constexpr int k_siskinLowestPrice = 10;
inline constexpr int k_siskinHighestPrice = 999;
/// No position at all: the pointer is over no shell.
inline constexpr std::size_t k_siskinNoShell = k_siskinShells;

/// A false price for an item whose price rounds to `price`, 10 to 50 percent off it. A price that has none (the fetch
/// keeps such prices out) is shown half off.
int siskinFalsePrice(int price, FRandom& random);
/// The tenth either side is reckoned in whole dollars, rounded down: for $37 it runs from $33 to $40, both of which
/// may be shown.
bool isSiskinFalsePrice(int falsePrice, int price);

/// Two positions to swap: never the two outer ones with each other, and never the pair swapped last.
using SiskinSwap = std::pair<std::size_t, std::size_t>;
SiskinSwap pickSiskinSwap(FRandom& random, SiskinSwap last);

/// The lifts of the reveal, with some shells covered by chips and some not. Each lift takes an empty shell while there
/// are as many empty as covered, else a covered one, but never the ball's before the end: when one covered and one
/// empty are left, the covered one is lifted and decides the game, and the empty one stays down.
class SiskinReveal {
public:
    SiskinReveal(const std::array<bool, k_siskinShells>& covered, std::size_t ball);

    /// The next shell to lift, if any.
    std::optional<std::size_t> chooseShell() const;
    /// Lifts it; true when this lift decides the game.
    bool lift(std::size_t position);
    bool isOver() const { return !chooseShell().has_value(); }

private:
    std::array<bool, k_siskinShells> m_covered{};
    std::array<bool, k_siskinShells> m_empty{};
    std::size_t m_ball;
};

/// How the game ends.
struct SiskinOutcome {
    bool won = false;
    Grade grade = Grade::k_loss;
};
/// Every shell covered wins at once, whatever the bonus; otherwise the ball must lie under a chip.
SiskinOutcome siskinOutcome(const std::array<bool, k_siskinShells>& covered, std::size_t ball);
