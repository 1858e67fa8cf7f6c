#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::size_t k_curlewProducts = 5;
inline constexpr int k_curlewMostOfOne = 9;
/// A total from the target to the limit, both in cents and both included, wins.
inline constexpr int k_curlewTargetCents = 2000;
inline constexpr int k_curlewLimitCents = 2100;
inline constexpr int k_curlewPrize = 5000;

enum class CurlewVerdict { k_won, k_over, k_goOn, k_allBought };

/// One product bought, so many times.
struct CurlewPurchase {
    std::size_t product = 0;
    int quantity = 1;

    bool operator==(const CurlewPurchase&) const = default;
};

/// The five groceries on the shelf and what has been bought of them. Sums are kept in whole cents, so that a total of
/// exactly $20.00 is $20.00.
class CurlewBasket {
public:
    explicit CurlewBasket(const std::array<int, k_curlewProducts>& priceCents) : m_priceCents(priceCents) {}

    int priceCents(std::size_t product) const { return m_priceCents.at(product); }
    bool isBought(std::size_t product) const { return m_bought.at(product); }
    std::size_t boughtCount() const { return m_boughtCount; }
    int totalCents() const { return m_totalCents; }
    /// Of the purchase last made.
    int subtotalCents() const { return m_subtotalCents; }

    /// Adds the purchase to the total and judges what it comes to. A product is bought at most once.
    CurlewVerdict buy(const CurlewPurchase& purchase);

    /// What a win pays, through the result: the total's whole dollars, then the prize.
    std::vector<int> winnings() const { return {m_totalCents / 100, k_curlewPrize}; }

private:
    std::array<int, k_curlewProducts> m_priceCents;
    std::array<bool, k_curlewProducts> m_bought{};
    std::size_t m_boughtCount = 0;
    int m_totalCents = 0;
    int m_subtotalCents = 0;
};

/// Purchases of products not yet bought, at most one of each, that bring the total from `totalCents` to the least sum
/// that wins; none when there is no such sum. Made in the order given, they win at the last or sooner.
std::optional<std::vector<CurlewPurchase>> findCurlewWin(std::span<const int> priceCents, std::span<const bool> bought,
                                                         int totalCents = 0);
