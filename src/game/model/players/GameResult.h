#pragma once

#include "game/model/ScreenId.h"
#include "game/model/products/Product.h"

#include <cstdint>

class Profile;

/// How well a round or game went. What separates the first two is up to each game.
enum class Grade { k_win, k_neutral, k_loss };

/// The outcome of one round or pricing game, for one contestant.
struct GameResult {
    /// The cash and the prices of the prizes, to the nearest dollar.
    int total() const;

    ScreenId gameType = k_screenBiddersBench;
    std::int64_t elapsedMs = 0;
    Grade grade = Grade::k_loss;
    bool won = false; ///< Earns the game type's award and unlocks its item.
    FHandle<Profile> player;
    std::vector<int> cash;
    ProductList prizes;
    std::vector<int> figures; ///< Whatever else the game wants noted; not money.
};
