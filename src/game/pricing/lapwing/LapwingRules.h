#pragma once

#include "game/model/players/GameResult.h"

#include <array>
#include <cstddef>

class FRandom;

// The rules of Lapwing: four small items, each priced by picking the right one of two digits, a chip for each right
// pick on top of the one that every contestant starts with, and a drop of every chip down the peg board.

inline constexpr std::size_t k_lapwingItems = 4;
inline constexpr int k_lapwingMostChips = 5;
inline constexpr std::size_t k_lapwingSlots = 9;
/// From left to right: the middle pays most, and its two neighbours nothing.
inline constexpr std::array k_lapwingSlotValues{100, 500, 1000, 0, 10000, 0, 1000, 500, 100};
inline constexpr int k_lapwingTopSlot = 4;
inline constexpr int k_lapwingTopAmount = k_lapwingMostChips * k_lapwingSlotValues[k_lapwingTopSlot];

/// A two-digit price as the buttons show it: the real whole-dollar price with exactly one digit changed.
struct PriceChoice {
    /// Else the ones digit is the wrong one.
    bool tensWrong = false;
    int realPrice = 0;
    int shownPrice = 0;

    int shownTens() const { return shownPrice / 10; }
    int shownOnes() const { return shownPrice % 10; }
};

/// For a price of 10 to 99 dollars. A wrong tens digit lies near the real one and is never 0; a wrong ones digit is
/// any other.
PriceChoice makePriceChoice(int realPrice, FRandom& random);

/// How a drop total is filed: above one top slot is the best result, nothing is a loss.
struct LapwingOutcome {
    bool won = false;
    Grade grade = Grade::k_loss;
    /// 1 when every chip fell into the top slot.
    int allInTheTop = 0;
};
LapwingOutcome judgeLapwing(int total);
