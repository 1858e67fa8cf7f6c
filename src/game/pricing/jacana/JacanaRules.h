#pragma once

#include "game/model/products/Product.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t k_jacanaProducts = 3;
/// Every product of a play is priced within these, in dollars.
inline constexpr float k_jacanaLowest = 500;
inline constexpr float k_jacanaHighest = 3000;

/// The three prices of a play in whole dollars, and the one the contestant believes costs the most.
class JacanaGallery {
public:
    explicit JacanaGallery(const std::array<int, k_jacanaProducts>& dollars) : m_dollars(dollars) {}
    /// Their prices with the cents dropped, not rounded.
    static JacanaGallery of(const ProductList& products);

    int dollars(std::size_t product) const { return m_dollars.at(product); }
    /// The first of the dearest.
    std::size_t highestPrice() const;
    /// The chosen product wins when no other costs more: a tie in whole dollars is a win.
    bool wins(std::size_t chosen) const { return m_dollars.at(chosen) == m_dollars[highestPrice()]; }

private:
    std::array<int, k_jacanaProducts> m_dollars;
};

/// The order in which the prices are told: the two not chosen from left to right, then the chosen one.
std::array<std::size_t, k_jacanaProducts> jacanaRevealOrder(std::size_t chosen);
