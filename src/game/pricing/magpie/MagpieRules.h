#pragma once

#include "game/model/players/GameResult.h"

inline constexpr std::size_t k_magpieItems = 4;
inline constexpr std::array k_magpiePrizes{2500, 5000, 7500};

/// Only the totals count: within two dollars wins, and within fifty cents is the best there is.
struct MagpieVerdict {
    int differenceInCents = 0;
    Grade grade = Grade::k_loss;

    bool won() const { return grade != Grade::k_loss; }
};

MagpieVerdict judgeMagpie(int guessedCents, int trueCents);
