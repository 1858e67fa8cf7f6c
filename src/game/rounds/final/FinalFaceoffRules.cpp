#include "game/rounds/final/FinalFaceoffRules.h"

#include "framework/core/FRandom.h"
#include "game/model/products/ProductDatabase.h"

#include <algorithm>

namespace {

constexpr std::size_t k_packageCount = 2;
constexpr int k_bothPackagesMargin = 250;

/// One for each place in a package, for when the script has nothing to offer.
constexpr std::array k_tiers{
    ProductQuery{.lowest = 200, .highest = 1000, .count = k_packageCount},
    ProductQuery{.lowest = 1000, .highest = 10000, .count = k_packageCount},
    ProductQuery{.lowest = 10000, .highest = 88999, .count = k_packageCount},
};

int estimate(int value, FRandom& random)
{
    const auto part = [value](double fraction) { return static_cast<int>(fraction * value); };
    int bid = random.random(part(-0.5), part(0.5)) + part(0.7);
    if (bid < 0.4 * value)
        bid += random.random(part(0.2), part(0.3));
    if (bid >= value && random.random(0, 1) != 0)
        bid -= random.random(part(0.3), part(0.6));
    const bool isWild = random.random(0, 40) == 0;
    return isWild ? random.random(part(1.5), part(2)) : bid;
}

/// People mostly bid round sums, or just short of them.
int roundLikeAPerson(int bid, FRandom& random)
{
    struct Style {
        int unit;
        std::vector<int> endings;
    };
    static const Style styles[] = {{10, {9, 0}}, {100, {99, 50, 0}}, {1000, {999, 500, 0, 499}}};

    if (random.random(0, 5) == 0)
        return bid;
    const Style& style = random.pick(styles);
    return bid > style.unit ? bid - bid % style.unit + random.pick(style.endings) : bid;
}

} // namespace

ProductList drawPackages(ProductDatabase& database)
{
    ProductList products = database.productScript(k_scriptFinale, k_linePrizes);
    const bool isComplete = products.size() >= k_packageCount * k_tiers.size();
    products.resize(k_packageCount * k_tiers.size());
    if (isComplete)
        return products;

    for (std::size_t tier = 0; tier < k_tiers.size(); ++tier) {
        const ProductList found = database.findProducts(k_tiers[tier]);
        for (std::size_t package = 0; package < k_packageCount; ++package)
            products[package * k_tiers.size() + tier] =
                package < found.size() ? found[package] : database.pickRandomProduct(k_tiers.front().lowest);
    }
    return products;
}

bool computerKeepsPackage(FRandom& random)
{
    return random.random(0, 2) == 0;
}

int GuessAI(int value, const std::optional<FinalBid>& rival, FRandom& random) // NOLINT(readability-identifier-naming)
{
    const int bid = roundLikeAPerson(estimate(value, random), random);
    // Against a bid that is plainly over, a dollar is enough.
    if (rival && random.random(0, 1) != 0 && rival->amount > 1.4 * rival->value)
        return 1;
    return bid;
}

FinalVerdict computeResult(const std::array<FinalBid, 2>& bids)
{
    FinalVerdict verdict;
    for (std::size_t index = 0; index < bids.size(); ++index) {
        const FinalBid& own = bids[index];
        const FinalBid& rival = bids[1 - index];
        verdict.wins[index] = !own.isOver() && (rival.isOver() || own.difference() <= rival.difference());
        if (verdict.wins[index] && own.difference() <= k_bothPackagesMargin)
            verdict.bothPackages = true;
    }
    return verdict;
}

std::string standText(std::optional<int> value, char padding)
{
    constexpr std::size_t k_places = 6;
    constexpr std::size_t k_clearedPlaces = 8;
    if (!value)
        return std::string(k_clearedPlaces, '_');
    std::string digits = std::to_string(*value);
    digits.insert(0, k_places - std::min(digits.size(), k_places), padding);
    return digits;
}
