#include "game/model/products/ProductDatabase.h"

#include "framework/core/FDebug.h"
#include "framework/core/FRandom.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "framework/files/FXmlSerializer.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductFiles.h"

#include <algorithm>
#include <set>

namespace {

constexpr int k_greatestPlayCount = 1'000'000;
/// Each draws the queries anew, for a game that needs its products to go together.
constexpr int k_fetchAttempts = 200;
constexpr float k_highestBid = 9999;

} // namespace

std::vector<int>& ScriptPlayCounts::of(ProductScript script, ScriptLine line, std::size_t entries)
{
    std::vector<int>& counts = m_counts[script][line];
    counts.resize(entries);
    return counts;
}

void ScriptPlayCounts::serialize(FXmlSerializer& xml)
{
    for (std::size_t script = 0; script < m_counts.size(); ++script) {
        for (std::size_t line = 0; line < k_scriptLineCount; ++line) {
            std::vector<int>& counts = m_counts[script][line];
            const std::string key = fmt::format("{}_{}", k_scriptNames[script], line);
            if (xml.isReading() ? xml.has(key) : !counts.empty())
                xml.serialize(key, counts);
            for (int& count : counts)
                count = std::clamp(count, 0, k_greatestPlayCount);
        }
    }
}

void ProductDatabase::loadProducts()
{
    const auto& files = service<FFileModule>();
    {
        const FDebug::Subject subject{std::string(ProductFiles::k_versionFile)};
        const auto version = FString::parse<int>(FString::trim(asText(files.readFile(ProductFiles::k_versionFile))));
        FDebug::checkFile(version >= ProductFiles::k_version, "The product database is too old");
    }
    m_products.clear();
    m_deck.clear();
    for (int number = 0; const FFileHandle file = files.findFile(ProductFiles::recordFile(number)); ++number) {
        const FDebug::Subject subject(file->name());
        for (const Product& product : ProductFiles::readRecords(file->open()->readAll()))
            if (productImageExists(product))
                m_products[product.id] = makeHandle<Product>(product);
    }
}

void ProductDatabase::loadScripts(Language language)
{
    const auto& files = service<FFileModule>();
    m_scripts = {};
    m_lastPlayed = {};
    for (int number = 0; number < k_scriptCount; ++number) {
        const auto script = static_cast<ProductScript>(number);
        FFileHandle file = files.findFile(ProductFiles::scriptFile(script, language));
        if (!file)
            file = files.findFile(ProductFiles::scriptFile(script));
        if (!file)
            continue;

        const FDebug::Subject subject(file->name());
        for (const ProductFiles::ScriptEntry& entry : ProductFiles::readScript(asText(file->open()->readAll()))) {
            for (std::size_t line = 0; line < entry.size(); ++line) {
                ProductList products;
                for (const int id : entry[line])
                    if (const auto found = m_products.find(id); found != m_products.end())
                        products.push_back(found->second);
                // A line with a product missing would not be the set that its game expects.
                if (!products.empty() && products.size() == entry[line].size())
                    m_scripts[script][line].push_back(std::move(products));
            }
        }
    }
}

ProductList ProductDatabase::productScript(ProductScript script, ScriptLine line)
{
    const std::vector<ProductList>& entries = m_scripts[script][line];
    if (entries.empty()) {
        gameLog.write("Missing product file script for {} Type {}", k_scriptNames[script], static_cast<int>(line));
        return {};
    }
    std::vector<int>& counts = m_playCounts.of(script, line, entries.size());
    const int fewest = std::ranges::min(counts);
    std::vector<std::size_t> leastPlayed;
    for (std::size_t entry = 0; entry < counts.size(); ++entry)
        if (counts[entry] == fewest)
            leastPlayed.push_back(entry);

    // At the turn of the script every entry is among the least played again, the one just played too: it waits.
    std::optional<std::size_t>& last = m_lastPlayed[script][line];
    if (last && leastPlayed.size() > 1)
        std::erase(leastPlayed, *last);
    const std::size_t chosen = m_random.pick(leastPlayed);
    last = chosen;
    // Only when every entry has reached the greatest count that the settings file takes can one of them be chosen
    // there, and then all start again from none: the file takes the count back, and the order of play holds.
    if (counts[chosen] == k_greatestPlayCount)
        std::ranges::fill(counts, 0);
    gameLog.write("Play count: {}", ++counts[chosen]);
    return entries[chosen];
}

ProductList ProductDatabase::findProducts(const ProductQuery& query) const
{
    ProductList found;
    for (const auto& [id, product] : m_products) {
        const bool inCategory = query.category == k_categoryAny ? product->category != k_categoryPackage
                                                                : product->category == query.category;
        if (inCategory && product->price >= query.lowest && (query.highest == 0 || product->price <= query.highest))
            found.push_back(product);
    }
    m_random.shuffle(found);

    std::set<float> prices;
    std::erase_if(found, [&](const ProductRef& product) {
        return !prices.insert(product->price).second || !fitsGameRule(query.gameType, *product);
    });
    gameLog.write("Number of products matching criteria: {}", found.size());
    found.resize(std::min(found.size(), query.count));
    return found;
}

ProductRule scriptRule(ProductScript script, ScriptLine line)
{
    return [=](const ProductList& products) { return fitsScriptRule(script, line, products).value_or(false); };
}

ProductList ProductDatabase::fetchProducts(ProductScript script, ScriptLine line,
                                           const std::vector<ProductQuery>& fallback, const ProductRule& fits)
{
    std::size_t count = 0;
    for (const ProductQuery& query : fallback)
        count += query.count;
    const auto suitsGame = [&](const ProductRef& product) { return fitsGameRule(fallback.at(0).gameType, *product); };
    const auto isPlayable = [&](const ProductList& set) {
        return set.size() >= count && std::set(set.begin(), set.end()).size() == set.size() &&
               std::ranges::all_of(set, suitsGame) && (!fits || fits(set));
    };

    ProductList products = productScript(script, line);
    if (fitsScriptRule(script, line, products).value_or(true) && isPlayable(products))
        return products;
    for (int attempt = 0; attempt < k_fetchAttempts; ++attempt) {
        products.clear();
        for (const ProductQuery& query : fallback)
            std::ranges::copy(findProducts(query), std::back_inserter(products));
        if (isPlayable(products))
            return products;
    }
    FDebug::corruptedFile().raise("The product database has nothing to play {} with", k_scriptNames[script]);
}

template <class Predicate>
ProductList::iterator ProductDatabase::findInDeck(Predicate fits)
{
    if (std::ranges::none_of(m_deck, fits)) {
        m_deck.clear();
        for (const auto& [id, product] : m_products)
            if (product->category != k_categoryPackage)
                m_deck.push_back(product);
    }
    m_random.shuffle(m_deck);
    const auto found = std::ranges::find_if(m_deck, fits);
    FDebug::checkFile(found != m_deck.end(), "The product database has no product of the kind that is needed");
    return found;
}

ProductRef ProductDatabase::pickRandomProduct(float minimumPrice)
{
    const auto found =
        findInDeck([=](const ProductRef& p) { return p->price >= minimumPrice && p->price <= k_highestBid; });
    ProductRef product = *found;
    m_deck.erase(found);
    return product;
}

ProductRef ProductDatabase::pickRandomCategory4Product()
{
    return *findInDeck([](const ProductRef& product) { return product->category == k_categoryCar; });
}

ProductList ProductDatabase::randomPrizeList()
{
    const std::vector<ProductList>& entries = m_scripts[k_scriptPrize4][k_linePrizes];
    return entries.empty() ? ProductList() : m_random.pick(entries);
}

bool ProductDatabase::productImageExists(const Product& product)
{
    for (const std::string_view extension : k_productPictureExtensions)
        if (service<FFileModule>().findFile(product.mediaFile(extension)))
            return true;
    gameLog.write("Error: missing image file for product id: {}", product.id);
    return false;
}
