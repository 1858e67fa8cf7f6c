#pragma once

#include <cstddef>

inline constexpr std::size_t k_ploverProducts = 2;
/// For both products together.
inline constexpr int k_ploverTimeMs = 45'000;
inline constexpr int k_ploverBonus = 1000;

/// Where the price lies, seen from the bid.
enum class PloverAnswer { k_higher, k_lower, k_exact };

/// What a bid must come to: the price without its cents.
inline int ploverTarget(float price)
{
    return static_cast<int>(price);
}

inline PloverAnswer answerPloverBid(int bid, float price)
{
    const int target = ploverTarget(price);
    if (bid == target)
        return PloverAnswer::k_exact;
    return target > bid ? PloverAnswer::k_higher : PloverAnswer::k_lower;
}
