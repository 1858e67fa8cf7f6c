#pragma once

#include "game/model/players/GameResult.h"

#include <array>
#include <cstddef>

class FRandom;

inline constexpr std::size_t k_finchProducts = 4;
inline constexpr std::size_t k_finchButtons = 5;
/// The decoy always stands on the last button.
inline constexpr std::size_t k_finchDecoyButton = 4;

/// The five price buttons: the four prices in shuffled order, then a decoy from 50 cents to five dollars that is none
/// of them.
struct FinchDeal {
    /// What stands behind each button: a product's index, or `k_finchDecoyButton` for the decoy.
    std::array<std::size_t, k_finchButtons> order{};
    std::array<int, k_finchButtons> cents{};
};

FinchDeal dealFinch(const std::array<int, k_finchProducts>& productCents, FRandom& random);

/// A price is put on a product by its amount, not by where it came from: whatever button shows the product's
/// price is the right one.
constexpr bool isRightPrice(int chosenCents, int productCents)
{
    return chosenCents == productCents;
}

/// The cash ladder: 2000 after the first right price, doubled at each one after it; nothing before.
constexpr int finchLadder(std::size_t rightPrices)
{
    return rightPrices == 0 ? 0 : 1000 << rightPrices;
}

/// Each right product's whole dollars are paid on the spot.
constexpr int finchPayment(int cents)
{
    return cents / 100;
}

/// Only the whole ladder earns the best grade.
constexpr Grade finchGrade(std::size_t rightPrices)
{
    if (rightPrices == 0)
        return Grade::k_loss;
    return rightPrices == k_finchProducts ? Grade::k_win : Grade::k_neutral;
}
