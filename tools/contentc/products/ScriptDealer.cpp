#include "contentc/products/ScriptDealer.h"

#include "framework/core/FRandom.h"
#include "framework/core/Hash.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace contentc {
namespace {

constexpr int k_fewestEntries = 12;
constexpr int k_triesPerEntry = 4000;
/// After so many tries in vain, products that have been used once more will do.
constexpr int k_triesPerAllowance = 200;

ProductList candidatesFor(const ScriptRecipe::Draw& draw, const ProductList& catalogue, const Location& where)
{
    ProductList candidates = catalogue;
    std::erase_if(candidates, [&](const ProductRef& product) {
        return product->priceInCents() < std::lround(draw.lowest * 100) ||
               product->priceInCents() > std::lround(draw.highest * 100) ||
               (draw.category != k_categoryAny && product->category != draw.category);
    });
    if (candidates.empty())
        where.fail("no product costs from {} to {}", draw.lowest, draw.highest);
    return candidates;
}

} // namespace

ProductCategory readCategory(const Node& line, std::string_view name)
{
    const std::map<std::string_view, ProductCategory> categories{
        {"any", k_categoryAny}, {"grocery", k_categoryGrocery}, {"goods", k_categoryGoods}, {"car", k_categoryCar}};
    if (!categories.contains(name))
        line.fail("unknown category '{}'", name);
    return categories.at(name);
}

ScriptRecipe ScriptRecipe::read(const Node& line)
{
    line.expect(3, 3);
    const auto name = std::ranges::find(k_scriptNames, line.word(0));
    if (name == k_scriptNames.end() || !listHolds("prizes items", line.word(1)))
        line.fail("write: script GAME prizes|items ENTRIES");
    ScriptRecipe recipe{static_cast<ProductScript>(name - k_scriptNames.begin()),
                        line.word(1) == "prizes" ? k_linePrizes : k_lineItems,
                        line.integer(2),
                        {},
                        line.where};
    if (recipe.entries < k_fewestEntries)
        line.fail("a script has at least {} entries", k_fewestEntries);

    for (const Node& draw : line.children) {
        draw.expect(2, 2, "category count");
        const Draw each{draw.number(0), draw.number(1), readCategory(draw, draw.option("category", "any"))};
        recipe.draws.insert(recipe.draws.end(), static_cast<std::size_t>(std::max(draw.integerOption("count", 1), 0)),
                            each);
    }
    return recipe;
}

std::vector<ProductList> dealScript(const ScriptRecipe& recipe, const ProductList& catalogue,
                                    const std::function<bool(const ProductList&)>& accept)
{
    std::vector<ProductList> pools;
    pools.reserve(recipe.draws.size());
    for (const ScriptRecipe::Draw& draw : recipe.draws)
        pools.push_back(candidatesFor(draw, catalogue, recipe.where));

    FRandom random(nameKey(k_scriptNames[recipe.script]) + recipe.line);
    std::map<int, int> uses;
    const auto tryEntry = [&](int allowance) {
        ProductList entry;
        for (const ProductList& pool : pools) {
            const ProductRef& product = random.pick(pool);
            if (uses[product->id] > allowance || std::ranges::count(entry, product->price, &Product::price) > 0)
                return ProductList();
            entry.push_back(product);
        }
        return entry;
    };

    std::vector<ProductList> entries;
    for (int tries = 0; std::ssize(entries) < recipe.entries; ++tries) {
        if (tries == k_triesPerEntry)
            recipe.where.fail("only {} entries can be found that fit the game's rule", entries.size());
        ProductList entry = tryEntry(tries / k_triesPerAllowance);
        if (entry.empty() || std::ranges::count(entries, entry) > 0 || !accept(entry))
            continue;
        for (const ProductRef& product : entry)
            ++uses[product->id];
        entries.push_back(std::move(entry));
        tries = 0;
    }
    return entries;
}

} // namespace contentc
