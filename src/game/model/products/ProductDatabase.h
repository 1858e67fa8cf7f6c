#pragma once

#include "game/model/products/ProductScript.h"

#include <functional>
#include <map>
#include <optional>

class FRandom;
class FXmlSerializer;

/// How often each entry of each script has been played, so that a player meets them all before any comes again.
class ScriptPlayCounts {
public:
    /// One count an entry.
    std::vector<int>& of(ProductScript script, ScriptLine line, std::size_t entries);
    void serialize(FXmlSerializer& xml);

private:
    std::array<std::array<std::vector<int>, k_scriptLineCount>, k_scriptCount> m_counts;
};

struct ProductQuery {
    float lowest = 0;
    float highest = 0; ///< 0 for no limit.
    ProductCategory category = k_categoryAny;
    ScreenId gameType = k_screenFinalFaceoff; ///< Whose rule applies; the final has none.
    std::size_t count = 1;
};

using ProductRule = std::function<bool(const ProductList&)>;

/// What the script's line asks of its products, asked of any set: a set fits when the line has a rule and keeps it. A
/// game passes it to `fetchProducts` so that the products found by its queries keep the rule as the script's must.
ProductRule scriptRule(ProductScript script, ScriptLine line);

/// The products and the ways to draw them. A product without a picture is never offered.
class ProductDatabase {
public:
    ProductDatabase(FRandom& random, ScriptPlayCounts& playCounts) : m_random(random), m_playCounts(playCounts) {}

    /// Checks the version and reads the records.
    void loadProducts();
    void loadScripts(Language language);

    /// That line of one of the least played entries; empty when the script has none.
    ProductList productScript(ProductScript script, ScriptLine line);
    /// In random order and at different prices; fewer than were asked for when there are no more.
    ProductList findProducts(const ProductQuery& query) const;

    /// A game's products: that line of its script if the game can be played with it, else what the queries find, one
    /// after the other. `fits` is what else the game asks of the set. A failure when nothing will do.
    ProductList fetchProducts(ProductScript script, ScriptLine line, const std::vector<ProductQuery>& fallback,
                              const ProductRule& fits = {});

    /// These fail when no product fits. The first goes through all that do before it repeats one.
    ProductRef pickRandomProduct(float minimumPrice);
    ProductRef pickRandomCategory4Product();

    /// From the table of general prizes: any entry, or the next by its play counts.
    ProductList randomPrizeList();
    ProductList nextPrizeList() { return productScript(k_scriptPrize4, k_linePrizes); }

    static bool productImageExists(const Product& product);
    std::size_t productCount() const { return m_products.size(); }

private:
    template <class Predicate>
    ProductList::iterator findInDeck(Predicate fits);

    FRandom& m_random;
    ScriptPlayCounts& m_playCounts;
    std::map<int, ProductRef> m_products;
    ProductList m_deck;
    std::array<std::array<std::vector<ProductList>, k_scriptLineCount>, k_scriptCount> m_scripts;
    std::array<std::array<std::optional<std::size_t>, k_scriptLineCount>, k_scriptCount> m_lastPlayed;
};
