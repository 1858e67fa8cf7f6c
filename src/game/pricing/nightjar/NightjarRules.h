#pragma once

#include <array>

class FRandom;

/// Nine digit blocks in a row on a table. Four neighbours read the prize's price from left to right; the other five
/// are drawn at random. Each push moves the row one place to the right, and from the fifth on the end block falls off.
/// The player may stop after the fourth push and stops after the ninth; the last four blocks left must read the price.
struct NightjarRow {
    static constexpr int k_blocks = 9;
    static constexpr int k_priceDigits = 4;
    /// Pushes before the player may stop, and the push after which the game stops by itself.
    static constexpr int k_firstStop = 4;
    static constexpr int k_lastPush = 9;

    /// Blocks left on the table after so many pushes.
    static constexpr int blocksLeft(int pushes)
    {
        return pushes <= k_firstStop ? k_blocks : k_lastPush + k_priceDigits - pushes;
    }
    /// What the last four blocks on the table read after `pushes`, 4 to 9.
    int numberLeft(int pushes) const;
    /// The pushes after which the price stands at the end of the table.
    int pushesToPrice() const { return k_lastPush - priceAt; }

    /// The first block of the price, 0 to 5.
    int priceAt = 0;
    /// Left to right. The first is never 0.
    std::array<int, k_blocks> digits{};
};

/// `price` has four digits.
NightjarRow dealNightjarRow(int price, FRandom& random);
