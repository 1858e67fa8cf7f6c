#include "framework/core/FRandom.h"
#include "framework/files/FFileModule.h"
#include "framework/files/FXmlSerializer.h"
#include "game/model/Money.h"
#include "game/model/Texts.h"
#include "game/model/products/ProductDatabase.h"
#include "game/model/products/ProductFiles.h"
#include "support/Failures.h"
#include "support/TestContext.h"

#include <regex>

using namespace testing;

namespace {

Product makeProduct(int id, float price, ProductCategory category = k_categoryGoods)
{
    Product product;
    product.id = id;
    product.price = price;
    product.category = category;
    return product;
}

std::vector<int> idsOf(const ProductList& products)
{
    std::vector<int> ids;
    for (const ProductRef& product : products)
        ids.push_back(product->id);
    return ids;
}

class ProductsTest : public Test {
protected:
    ProductsTest()
    {
        const std::vector products{makeProduct(1, 2.49f, k_categoryGrocery),
                                   makeProduct(2, 121),
                                   makeProduct(3, 345),
                                   makeProduct(4, 345),
                                   makeProduct(5, 23456, k_categoryCar),
                                   makeProduct(6, 30000, k_categoryPackage)};
        for (const Product& product : products)
            context.addFile(product.mediaFile(".png"), "");
        context.addFile(std::string(ProductFiles::k_versionFile), "35\n");
        context.addFile(ProductFiles::recordFile(0), ProductFiles::writeRecords(products));
        // Only the final offers a package, even one that a bid could reach.
        const Product cheapPackage = makeProduct(8, 6000, k_categoryPackage);
        context.addFile(cheapPackage.mediaFile(".jpg"), "");
        context.addFile(ProductFiles::recordFile(1),
                        ProductFiles::writeRecords(std::array{makeProduct(7, 500), cheapPackage}));
        context.addFile(ProductFiles::scriptFile(k_scriptHeron), "2\n\n3\r\n1\t2\n7\n1\t7\n");
        context.addFile(ProductFiles::scriptFile(k_scriptHeron, Language::k_french), "5");
        context.addFile(ProductFiles::scriptFile(k_scriptPlover), "3");
        database.loadProducts();
        database.loadScripts(Language::k_english);
    }

    TestContext context;
    FRandom random{1};
    ScriptPlayCounts playCounts;
    ProductDatabase database{random, playCounts};
};

} // namespace

TEST_F(ProductsTest, ScriptsPlayEveryEntryBeforeAnyAgainAndNeverOneWithoutAPicture)
{
    int last = 0;
    for (int round = 0; round < 5; ++round) {
        const int first = database.productScript(k_scriptHeron, k_linePrizes).at(0)->id;
        EXPECT_NE(first, last) << "the entry that ended the round opens the next";
        last = database.productScript(k_scriptHeron, k_linePrizes).at(0)->id;
        EXPECT_THAT((std::array{first, last}), UnorderedElementsAre(2, 3));
        EXPECT_THAT(idsOf(database.productScript(k_scriptHeron, k_lineItems)), ElementsAre(1, 2));
    }
    EXPECT_THAT(database.productScript(k_scriptWren, k_linePrizes), IsEmpty());

    database.loadScripts(Language::k_french);
    EXPECT_THAT(idsOf(database.productScript(k_scriptHeron, k_linePrizes)), ElementsAre(5));
    EXPECT_THAT(idsOf(database.productScript(k_scriptPlover, k_linePrizes)), ElementsAre(3)) << "no French script";
}

/// Entries played as often as the settings file takes go on in turn, and are saved as the next start reads them.
TEST_F(ProductsTest, ScriptsPlayedAsOftenAsTheSettingsHoldGoOnInTurnAndAreReadBackAsWritten)
{
    // What the next start reads, with the file's counts of the line replaced if `counts` gives others.
    const auto reread = [this](const std::string& counts = {}) {
        FXmlSerializer out;
        playCounts.serialize(out);
        const std::string text = out.toString();
        FXmlSerializer in(counts.empty() ? text : std::regex_replace(text, std::regex("<Heron_0 .*</Heron_0>"), counts),
                          "");
        ScriptPlayCounts read;
        read.serialize(in);
        return read.of(k_scriptHeron, k_linePrizes, 2);
    };
    playCounts.of(k_scriptHeron, k_linePrizes, 2) = {0, 0};
    playCounts.of(k_scriptHeron, k_linePrizes, 2) =
        reread(R"(<Heron_0 count="2"><_0>2147483647</_0><_1>2147483647</_1></Heron_0>)");

    int last = 0;
    for (int round = 0; round < 3; ++round) {
        const int first = database.productScript(k_scriptHeron, k_linePrizes).at(0)->id;
        EXPECT_NE(first, last);
        last = database.productScript(k_scriptHeron, k_linePrizes).at(0)->id;
        EXPECT_THAT((std::array{first, last}), UnorderedElementsAre(2, 3));
    }
    const std::vector<int> written = playCounts.of(k_scriptHeron, k_linePrizes, 2);
    EXPECT_EQ(reread(), written);
}

TEST_F(ProductsTest, QueriesKeepToTheirCriteriaAndAlwaysEnd)
{
    const auto find = [this](const ProductQuery& query) { return idsOf(database.findProducts(query)); };
    EXPECT_THAT(find({.count = 9}), UnorderedElementsAre(1, 2, AnyOf(3, 4), 5));
    EXPECT_THAT(find({.count = 2}), SizeIs(2));
    EXPECT_THAT(find({.category = k_categoryGrocery, .count = 9}), ElementsAre(1));
    EXPECT_THAT(find({.lowest = 121, .highest = 345, .gameType = k_screenQuail, .count = 9}), ElementsAre(AnyOf(3, 4)));
    EXPECT_THAT(find({.lowest = 121, .highest = 121, .count = 9}), ElementsAre(2));
    std::set<int> firsts;
    for (int round = 0; round < 20; ++round)
        firsts.insert(find({.count = 1}).at(0));
    EXPECT_THAT(firsts, SizeIs(Gt(2))) << "in random order";

    for (int round = 0; round < 5; ++round)
        EXPECT_THAT(idsOf({database.pickRandomProduct(345), database.pickRandomProduct(345)}),
                    UnorderedElementsAre(3, 4));
    EXPECT_EQ(database.pickRandomCategory4Product()->id, 5);
    EXPECT_THAT([this] { database.pickRandomProduct(5000); }, failsWith("no product"));
}

TEST_F(ProductsTest, DamagedFilesAreNamed)
{
    context.addFile(ProductFiles::scriptFile(k_scriptWren), "1 2");
    EXPECT_THAT([this] { database.loadScripts(Language::k_english); }, failsWith("Wren.txt"));
    context.addFile(ProductFiles::recordFile(1), "\x7F...");
    EXPECT_THAT([this] { database.loadProducts(); }, failsWith("data.u01"));
    context.addFile(std::string(ProductFiles::k_versionFile), "34");
    EXPECT_THAT([this] { database.loadProducts(); }, failsWith("version.u00"));
}

TEST(Product, DescribesItselfInTheLanguageOfThePortal)
{
    Product product;
    product.descriptions = {L"A kettle", L"Une bouilloire"};
    EXPECT_EQ(product.description(Language::k_english), L"A kettle");
    EXPECT_EQ(product.description(Language::k_french), L"Une bouilloire");
}

TEST(ScriptRules, TellWhichPricesAGameCanBePlayedWith)
{
    const std::tuple<ProductScript, ScriptLine, std::vector<float>, bool> cases[] = {
        {k_scriptWren, k_linePrizes, {16543}, true},
        {k_scriptWren, k_linePrizes, {16503}, false},
        {k_scriptPuffin, k_linePrizes, {2332}, true},
        {k_scriptPuffin, k_linePrizes, {2355}, false},
        {k_scriptOsprey, k_lineItems, {5, 20, 50}, true},
        {k_scriptOsprey, k_lineItems, {5, 20}, false},
        {k_scriptBittern, k_lineItems, {1.29f, 945, 3410, 21000}, true},
        {k_scriptBittern, k_lineItems, {1.29f, 145, 3410, 21000}, false},
        {k_scriptBittern, k_lineItems, {1.29f, 945, 3410, 21900}, false},
        {k_scriptSanderling, k_lineItems, {2, 3.99f, 4.49f, 7.99f, 12, 99.99f}, true},
        {k_scriptSanderling, k_lineItems, {2, 3.99f, 4.49f, 7.99f, 12, 1.99f}, false},
        {k_scriptSanderling, k_lineItems, {2, 3.99f, 4.49f, 7.99f, 12}, false},
    };
    for (const auto& [script, line, prices, fits] : cases) {
        ProductList products;
        for (const float price : prices)
            products.push_back(makeHandle<Product>(makeProduct(1, price)));
        EXPECT_EQ(fitsScriptRule(script, line, products), fits) << PrintToString(prices);
    }
}

TEST(Money, IsWrittenAsEachLanguageWritesItAndNeverWraps)
{
    EXPECT_EQ(formatAmount(Language::k_english, 1234567), L"$1,234,567");
    EXPECT_EQ(formatAmount(Language::k_french, 12350), L"12 350$");
    EXPECT_EQ(formatPrice(Language::k_english, 4.999f), L"$5.00");
    EXPECT_EQ(formatPrice(Language::k_french, 1234.07f), L"1 234,07");
    EXPECT_THAT(splitDigits(-120), ElementsAre(0, 2, 1));
    EXPECT_EQ(addMoney(k_greatestAmount, std::numeric_limits<int>::max()), k_greatestAmount);
    EXPECT_EQ(addMoney(3, std::numeric_limits<int>::min()), 0);
}

TEST(Money, AShownAmountThatIsNotWrittenTheLanguagesWayIsFound)
{
    struct Case {
        Language language;
        std::wstring_view text;
        std::optional<std::wstring> found;
    };
    constexpr Language en = Language::k_english;
    constexpr Language fr = Language::k_french;
    const Case cases[] = {
        {en, L"Not over the price! The gap is $1,250.", std::nullopt},
        {en, L"$16.66 and $0 and $999", std::nullopt},
        {en, L"Spin 5 or 15 for $10,000!", std::nullopt},
        {en, L"$45177", L"$45177"},
        {en, L"$ 2398", L"$ 2398"},
        {en, L"16.66$", L"16.66$"},
        {en, L"$1,23", L"$1,23"},
        {fr, L"Le 5 et le 15 valent 10 000$, et 20,00 et 21,00$.", std::nullopt},
        {fr, L"Record : 0$, de 7\u00a0000$ à 8\u00a0000,50$", std::nullopt},
        {fr, L"$45177", L"$45177"},
        {fr, L"45177$", L"45177$"},
        {fr, L"1,234.50$", L"1,234.50$"},
        {fr, L"Votre total : 16,66", std::nullopt},
        {fr, L"Un prix de 2 398 $", L"2 398 $"},
        {en, L"PRICE $??", std::nullopt},
        {fr, L"PRIX ??$ ? Oui ? 500$", std::nullopt},
        {fr, L"PRIX ?? $", L"?? $"},
        {fr, L"PRIX $??", L"$??"},
        {fr, L"Les deux, et j'ajoute 1000 dollars.", L"1000 dollars"},
        {fr, L"de 7 000 dollars", L"7 000 dollars"},
        {en, L"I add 1,000 dollars", L"1,000 dollars"},
        {fr, L"Si votre total est à deux dollars près, en dollars entiers : 500$", std::nullopt},
    };
    for (const auto& [language, text, found] : cases)
        EXPECT_EQ(misspeltAmount(language, text), found) << PrintToString(std::wstring(text));
}

TEST(Texts, OnlyTheLettersAToZAreMadeCapitalsByTheirAsciiCode)
{
    EXPECT_EQ(toUpperAscii(L"az-AZ é{x}"), L"AZ-AZ é{X}");
}

TEST(Placeholders, TakeTheirLatestValueAndAreExpandedOnce)
{
    Placeholders placeholders;
    placeholders.set(L"{player}", L"NOOR");
    placeholders.set(L"{player}", L"{value}");
    placeholders.set(L"{value}", L"$5");
    EXPECT_EQ(placeholders.expand(L"{player} wins {value} {other} {"), L"{value} wins $5 {other} {");
}

TEST(Placeholders, KeepTheGroupsOfAFigureOnOneLine)
{
    Placeholders placeholders;
    placeholders.set(L"{low}", formatAmount(Language::k_french, 7000));
    placeholders.set(L"{high}", formatAmount(Language::k_french, 1250500));
    placeholders.set(L"{name}", L"R2 D2 4 x 12 3456 7 890");
    EXPECT_EQ(placeholders.expand(L"de {low} à {high}, {name}"),
              L"de 7\u00a0000$ à 1\u00a0250\u00a0500$, R2 D2 4 x 12 3456 7\u00a0890");
}

TEST_F(ProductsTest, AGameGetsItsScriptElseItsQueryElseAFailure)
{
    const ProductQuery car{.category = k_categoryCar};
    context.addFile(ProductFiles::scriptFile(k_scriptKestrel), "3");
    context.addFile(ProductFiles::scriptFile(k_scriptPlover), "2");
    database.loadScripts(Language::k_english);
    const auto fetch = [&](ProductScript script, std::vector<ProductQuery> queries, const ProductRule& fits = {}) {
        return idsOf(database.fetchProducts(script, k_linePrizes, queries, fits));
    };
    const auto isDear = [](const ProductList& products) { return products[0]->price > 1000; };

    EXPECT_THAT(fetch(k_scriptKestrel, {car}), ElementsAre(3));
    EXPECT_THAT(fetch(k_scriptKestrel, {car}, isDear), ElementsAre(5));
    EXPECT_THAT(fetch(k_scriptKestrel, {car, {.highest = 5}}), ElementsAre(5, 1)) << "too short a line";
    EXPECT_THAT(fetch(k_scriptHeron, {car}), ElementsAre(5)) << "a line that breaks the script's rule";
    EXPECT_THAT(fetch(k_scriptPlover, {{.lowest = 200, .highest = 400, .gameType = k_screenQuail}}),
                ElementsAre(AnyOf(3, 4)))
        << "a line that breaks the game's rule";
    EXPECT_ANY_THROW(fetch(k_scriptHeron, {{.category = k_categoryCar, .count = 2}}));
    EXPECT_ANY_THROW(fetch(k_scriptHeron, {car, car})) << "the same product twice";
}

// Read from the game's own archives, in each language.
TEST(ProductArchives, EachPackageOfTheFinalIsItsFirstPrizePricedAtTheWholeOfItsThreeAndEachLanguageNamesItsOwn)
{
    std::map<Language, std::vector<Product>> records;
    for (const auto& [language, archive] : {std::pair{Language::k_english, "_1"}, {Language::k_french, "_2"}}) {
        TestContext context;
        context.startModules();
        for (const std::string& name : {std::string("/VLVOOnline.zip"), fmt::format("/VLVOOnline{}.zip", archive)})
            service<FFileModule>().mountArchive(VALUVIO_BINARY_FOLDER + name);
        records[language] = ProductFiles::readRecords(service<FFileModule>().readFile(ProductFiles::recordFile(0)));
        if (language != Language::k_english)
            continue;

        std::map<int, const Product*> byId;
        std::map<std::wstring, const Product*> prizeByName;
        for (const Product& product : records[language]) {
            byId[product.id] = &product;
            if (product.category != k_categoryPackage)
                prizeByName[product.name] = &product;
        }
        int packages = 0;
        const Bytes script = service<FFileModule>().readFile(ProductFiles::scriptFile(k_scriptFinale));
        for (const ProductFiles::ScriptEntry& entry : ProductFiles::readScript(asText(script))) {
            const std::vector<int>& prizes = entry[k_linePrizes];
            for (std::size_t first = 0; first + 3 <= prizes.size(); first += 3, ++packages) {
                const Product& package = *byId.at(prizes[first]);
                ASSERT_EQ(package.category, k_categoryPackage) << package.id;
                const int whole = prizeByName.at(package.name)->roundedPrice() +
                                  byId.at(prizes[first + 1])->roundedPrice() +
                                  byId.at(prizes[first + 2])->roundedPrice();
                EXPECT_EQ(package.roundedPrice(), whole) << package.id;
            }
        }
        EXPECT_GT(packages, 0);
    }
    ASSERT_EQ(records[Language::k_english].size(), records[Language::k_french].size());
    int named = 0;
    for (std::size_t i = 0; i < records[Language::k_english].size(); ++i)
        named += records[Language::k_english][i].name != records[Language::k_french][i].name;
    EXPECT_GT(named, std::ssize(records[Language::k_english]) / 2);
}
