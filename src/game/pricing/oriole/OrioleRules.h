#pragma once

#include "framework/core/FRandom.h"
#include "game/model/players/GameResult.h"
#include "game/model/products/Product.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

inline constexpr std::size_t k_orioleProducts = 4;
/// The products of a play are priced within these, in dollars.
inline constexpr float k_orioleLowest = 500;
inline constexpr float k_orioleHighest = 9999;
/// The clock counts 45 down to 0 over this time.
inline constexpr int k_orioleTimeMs = 59'985;
inline constexpr int k_orioleCountFrom = 45;

/// The rack's four tags, each of which shows the price of one product: each tag in turn swaps its price with that of a
/// tag drawn at random, so some or all may still show their own product's.
std::array<std::size_t, k_orioleProducts> shuffleOrioleRack(FRandom& random);

/// Which rack tag hangs on which product. A product carries one tag at most, and a tag hangs on one product at most.
class OrioleBoard {
public:
    /// Rack tag t shows the price of product `rack[t]`.
    explicit OrioleBoard(const std::array<std::size_t, k_orioleProducts>& rack) : m_rack(rack) {}

    std::size_t priceOn(std::size_t tag) const { return m_rack.at(tag); }
    /// The rack tag on a product.
    std::optional<std::size_t> tagOn(std::size_t product) const { return m_hanging.at(product); }
    bool isHung(std::size_t tag) const;
    bool allPlaced() const;

    /// Hangs a tag that is on the rack on a product; the tag that hung there goes back, and is returned.
    std::optional<std::size_t> hang(std::size_t tag, std::size_t product);
    /// The product's tag goes back to the rack, and is returned.
    std::optional<std::size_t> takeBack(std::size_t product);

    /// The products whose tag shows their own price, from left to right.
    std::vector<std::size_t> rightProducts() const;

private:
    std::array<std::size_t, k_orioleProducts> m_rack;
    std::array<std::optional<std::size_t>, k_orioleProducts> m_hanging{};
};

/// All four right is a win, one to three right a lesser win, none a loss.
Grade orioleGrade(std::size_t right);
