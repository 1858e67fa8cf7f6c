#include "game/model/products/ProductScript.h"

#include "game/model/Money.h"

#include <algorithm>
#include <bitset>
#include <set>

namespace {

/// What every product of a line must be.
struct LineRule {
    ProductScript script;
    ScriptLine line;
    std::size_t count;
    float lowest;
    float highest;
    ScreenId gameType;
    ProductCategory category = k_categoryAny;
    /// What they must be together.
    bool (*fitTogether)(const ProductList&) = nullptr;
};

std::vector<int> digitsOf(int value)
{
    return splitDigits(value, DigitOrder::k_asWritten);
}

bool arePackages(const ProductList& products)
{
    for (std::size_t index = 0; index < products.size(); ++index)
        if ((products[index]->category == k_categoryPackage) != (index % 3 == 0))
            return false;
    return true;
}

/// Each price after the first lacks its hundreds digit, which the player picks from the price before it; the
/// first price offers its cents.
bool formChain(const ProductList& products)
{
    const int cents = products.front()->priceInCents() % 100;
    std::vector<int> offered{cents / 10, cents % 10};
    for (std::size_t index = 1; index < products.size(); ++index) {
        const int price = products[index]->roundedPrice();
        if (digitsOf(price).size() != index + 2 || std::ranges::count(offered, price / 100 % 10) == 0)
            return false;
        offered = digitsOf(price);
    }
    return true;
}

/// Two items at one price would make one price right for both, or two orders right.
bool differToTheCent(const ProductList& products)
{
    std::set<int> cents;
    for (const ProductRef& product : products)
        cents.insert(product->priceInCents());
    return cents.size() == products.size();
}

/// Tags that show alike would look right on either product, yet only one is.
bool differInWholeDollars(const ProductList& products)
{
    std::set<int> dollars;
    for (const ProductRef& product : products)
        dollars.insert(product->priceInCents() / 100);
    return dollars.size() == products.size();
}

/// Some of the five, from one to nine of each, come to $20.00 to $21.00.
bool canReachCurlewTotal(const ProductList& products)
{
    constexpr int k_target = 2000;
    constexpr int k_limit = 2100;
    constexpr int k_mostOfOne = 9;
    std::bitset<k_limit + 1> reached;
    reached.set(0);
    for (const ProductRef& product : products) {
        const auto cents = static_cast<std::size_t>(std::max(product->priceInCents(), 0));
        std::bitset<k_limit + 1> next = reached;
        for (std::size_t quantity = 1; quantity <= k_mostOfOne && cents > 0; ++quantity)
            next |= reached << (cents * quantity);
        reached = next;
    }
    for (int total = k_target; total <= k_limit; ++total)
        if (reached.test(static_cast<std::size_t>(total)))
            return true;
    return false;
}

constexpr LineRule k_lineRules[] = {
    {k_scriptBiddersBench, k_linePrizes, 1, 200, 9999, k_screenBiddersBench},
    {k_scriptFinale, k_linePrizes, 6, 1, 99999, k_screenFinalFaceoff, k_categoryAny, arePackages},
    {k_scriptPrize4, k_linePrizes, 1, 2000, 9999, k_screenKestrel},
    {k_scriptPrize5, k_linePrizes, 1, 10000, 99999, k_screenQuail},
    {k_scriptHeron, k_linePrizes, 1, 1000, 7999, k_screenHeron},
    {k_scriptMagpie, k_lineItems, 4, 0, 9.99f, k_screenMagpie, k_categoryGrocery},
    {k_scriptOsprey, k_lineItems, 3, 5, 50, k_screenOsprey},
    {k_scriptPlover, k_lineItems, 2, 400, 1500, k_screenPlover},
    {k_scriptWren, k_linePrizes, 1, 10000, 99999, k_screenWren},
    {k_scriptPuffin, k_linePrizes, 1, 2300, 9898, k_screenPuffin},
    {k_scriptBittern, k_lineItems, 4, 1, 99999, k_screenBittern, k_categoryAny, formChain},
    {k_scriptCurlew, k_lineItems, 5, 0, 21, k_screenCurlew, k_categoryGrocery, canReachCurlewTotal},
    // Below two dollars, half a whole-dollar price rounds back to the price itself.
    {k_scriptSanderling, k_lineItems, 6, 2, 99.99f, k_screenSanderling},
    {k_scriptFinch, k_lineItems, 4, 0, 25, k_screenFinch, k_categoryGrocery, differToTheCent},
    {k_scriptGodwit, k_linePrizes, 1, 11111, 99999, k_screenGodwit, k_categoryCar},
    {k_scriptEgret, k_lineItems, 4, 1, 25, k_screenEgret, k_categoryGrocery, differToTheCent},
    // Two digits to the dollar, and two prizes that are not cash.
    {k_scriptHarrier, k_lineItems, 2, 9.5f, 99.49f, k_screenHarrier},
    {k_scriptHarrier, k_linePrizes, 2, 200, 9999, k_screenHarrier, k_categoryAny, differToTheCent},
    {k_scriptIbis, k_linePrizes, 1, 10000, 99999, k_screenIbis},
    {k_scriptJacana, k_lineItems, 3, 500, 3000, k_screenJacana},
    // Whole dollars from 10 to 111, each of which has a false price in the same range.
    {k_scriptMerlin, k_lineItems, 4, 9.5f, 111.49f, k_screenMerlin},
    // A combination of three different digits.
    {k_scriptQuail, k_lineItems, 1, 102, 987, k_screenQuail},
    // From ten dollars up, a false price 10 to 20 percent off cannot round back onto the real one.
    {k_scriptRedstart, k_lineItems, 2, 10, 300, k_screenRedstart},
    // Whole dollars from 10 to 999, each of which has a false price 10 to 50 percent off.
    {k_scriptSiskin, k_lineItems, 4, 9.5f, 999.49f, k_screenSiskin},
    // A guess has two digits, and is never 0.
    {k_scriptTurnstone, k_lineItems, 3, 1, 99.99f, k_screenTurnstone},
    // Five different digits, one a tile.
    {k_scriptWhimbrel, k_linePrizes, 1, 10000, 99999, k_screenWhimbrel},
    // Two digits to the dollar, one button each.
    {k_scriptLapwing, k_lineItems, 4, 9.5f, 99.49f, k_screenLapwing},
    {k_scriptOriole, k_lineItems, 4, 500, 9999, k_screenOriole, k_categoryAny, differInWholeDollars},
};

} // namespace

std::optional<bool> fitsScriptRule(ProductScript script, ScriptLine line, const ProductList& products)
{
    const auto* rule =
        std::ranges::find_if(k_lineRules, [=](const LineRule& r) { return r.script == script && r.line == line; });
    if (rule == std::end(k_lineRules))
        return {};
    const auto fits = [rule](const ProductRef& product) {
        return product->price >= rule->lowest && product->price <= rule->highest &&
               fitsGameRule(rule->gameType, *product) &&
               (rule->category == k_categoryAny || product->category == rule->category);
    };
    return products.size() == rule->count && std::ranges::all_of(products, fits) &&
           (!rule->fitTogether || rule->fitTogether(products));
}

bool fitsGameRule(ScreenId gameType, const Product& product)
{
    const std::vector<int> digits = digitsOf(product.roundedPrice());
    switch (gameType) {
    case k_screenWren: // One digit a die.
        return digits.size() == 5 && std::ranges::all_of(digits, [](int digit) { return digit >= 1 && digit <= 6; });
    case k_screenPuffin: // Turning a pair round must change it.
        return digits.size() == 4 && digits[0] != digits[1] && digits[2] != digits[3];
    case k_screenGodwit: // Each digit after the first is guessed with a key from 1 to 9.
        return digits.size() == 5 && std::ranges::count(digits.begin() + 1, digits.end(), 0) == 0;
    case k_screenIbis: // Each pair of the price stands on a panel of its own.
        return digits.size() == 5 && digits[0] * 10 + digits[1] != digits[3] * 10 + digits[4];
    case k_screenKittiwake: // One drum a digit.
        return digits.size() == 5;
    case k_screenNightjar: // Four blocks of the row.
        return digits.size() == 4;
    case k_screenQuail: // The digits of a combination all differ.
        return digits.size() != 3 || std::set(digits.begin(), digits.end()).size() == 3;
    case k_screenWhimbrel: // Each square takes the one tile of its digit.
        return digits.size() == 5 && std::set(digits.begin(), digits.end()).size() == 5;
    default: return true;
    }
}
