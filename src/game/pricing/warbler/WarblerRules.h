#pragma once

#include <array>

class FRandom;

/// The prize's price of four whole-dollar digits, shown as five: one digit too many has been sung in at the second,
/// third or fourth place. Taking out that digit leaves the real price, and no other digit does.
struct WarblerSong {
    static constexpr int k_places = 5;
    /// The places that can be picked, counted from 0 on the left.
    static constexpr int k_firstChoice = 1;
    static constexpr int k_lastChoice = 3;

    /// From the left: thousands, hundreds, tens and units.
    std::array<int, 4> priceDigits{};
    /// From `k_firstChoice` to `k_lastChoice`.
    int extraPlace = k_firstChoice;
    int extraDigit = 0;

    /// The five digits as they are shown, from the left.
    std::array<int, k_places> shownDigits() const;
    /// In whole dollars.
    int price() const { return priceWithout(extraPlace); }
    /// What is left when the digit at that place is taken out.
    int priceWithout(int place) const;
    bool isExtra(int place) const { return place == extraPlace; }
};

/// The extra digit never repeats a neighbour, so that only taking it out gives the price back. With the hundreds equal
/// to the tens it goes between them, where either neighbour would otherwise look just as extra.
/// The price is taken in whole dollars, cents dropped, and must have four digits.
WarblerSong singWarbler(float price, FRandom& random);
