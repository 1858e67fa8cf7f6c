#include "game/model/products/ProductScript.h"
#include "game/pricing/curlew/Game_CurlewScreen.h"
#include "game/widgets/ImageButton.h"
#include "game/widgets/Timeline.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Watch.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using enum CurlewVerdict;

TEST(CurlewTest, TotalsAreJudgedInWholeCents)
{
    struct Case {
        std::array<int, k_curlewProducts> prices;
        std::vector<CurlewPurchase> purchases;
        std::vector<CurlewVerdict> verdicts;
    };
    const Case cases[] = {
        {{2000, 100, 100, 100, 100}, {{0, 1}}, {k_won}},
        {{700, 100, 100, 100, 100}, {{0, 3}}, {k_won}},
        {{2101, 100, 100, 100, 100}, {{0, 1}}, {k_over}},
        {{1999, 100, 100, 100, 100}, {{0, 1}}, {k_goOn}},
        // As floats, 1.40 + 3 x 6.20 falls short of 20.
        {{140, 620, 100, 100, 100}, {{0, 1}, {1, 3}}, {k_goOn, k_won}},
        {{300, 1000, 100, 100, 100}, {{0, 1}, {1, 2}}, {k_goOn, k_over}},
        {{100, 110, 120, 130, 140},
         {{4, 1}, {0, 9}, {1, 1}, {2, 1}, {3, 1}},
         {k_goOn, k_goOn, k_goOn, k_goOn, k_allBought}},
    };
    for (const Case& test : cases) {
        CurlewBasket basket(test.prices);
        for (std::size_t index = 0; index < test.purchases.size(); ++index)
            EXPECT_EQ(basket.buy(test.purchases[index]), test.verdicts[index]) << test.prices[0] << ' ' << index;
    }

    CurlewBasket basket({2075, 100, 100, 100, 100});
    basket.buy({0, 1});
    EXPECT_THAT(basket.winnings(), ElementsAre(20, 5000));
    EXPECT_THROW(basket.buy({0, 1}), std::invalid_argument);
    EXPECT_THROW(basket.buy({1, 10}), std::invalid_argument);
}

// The contestant claps as the host opens with the prize, and rests for the rules.
TEST(CurlewTest, TheContestantClapsAtTheOpening)
{
    GameRun game;
    auto& screen = game.show<Game_CurlewScreen>(game.model().startMiniGame(k_screenCurlew));
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    EXPECT_TRUE(game.runUntil([&] { return contestant.mood() == k_moodClap; }, 30'000));
    EXPECT_TRUE(game.runUntil([&] { return contestant.mood() == k_moodIdle; }, 30'000));
}

TEST(CurlewTest, AShelfIsPlayedOnlyIfSomeQuantitiesCanWin)
{
    const std::pair<std::array<int, k_curlewProducts>, bool> shelves[] = {
        {{140, 620, 999, 999, 999}, true},       {{229, 1100, 1200, 1300, 1400}, true}, // nine of the first
        {{1100, 1200, 1300, 1400, 1500}, false}, {{450, 455, 460, 465, 470}, false}, // four come to less, five to more
        {{2100, 1200, 1300, 1400, 1500}, true},  {{2101, 1200, 1300, 1400, 1500}, false},
    };
    for (const auto& [prices, canWin] : shelves) {
        ProductList products;
        for (const int cents : prices) {
            Product product;
            product.price = static_cast<float>(cents) / 100;
            product.category = k_categoryGrocery;
            products.push_back(makeHandle<Product>(product));
        }
        EXPECT_EQ(fitsScriptRule(k_scriptCurlew, k_lineItems, products), canWin) << prices[0];
        const std::optional<std::vector<CurlewPurchase>> way = findCurlewWin(prices, std::array<bool, 5>{});
        ASSERT_EQ(way.has_value(), canWin) << prices[0];
        if (!way)
            continue;
        CurlewBasket basket(prices);
        CurlewVerdict verdict = k_goOn;
        for (const CurlewPurchase& purchase : *way)
            verdict = basket.buy(purchase);
        EXPECT_EQ(verdict, k_won) << prices[0];
    }
    EXPECT_FALSE(fitsScriptRule(k_scriptCurlew, k_lineItems, {}).value_or(true));

    // From a total already made, and without what has been bought.
    const auto rest =
        findCurlewWin(std::array{140, 620, 999, 999, 999}, std::array{true, false, false, false, false}, 140);
    ASSERT_TRUE(rest);
    EXPECT_THAT(*rest, ElementsAre(CurlewPurchase{1, 3}));

    // Nine of one is the most that may be bought, and may be the only way.
    EXPECT_THAT(findCurlewWin(std::array{223, 1500, 1500, 1500, 1500}, std::array<bool, 5>{}),
                Optional(ElementsAre(CurlewPurchase{0, 9})));
    EXPECT_FALSE(findCurlewWin(std::array{201, 1500, 1500, 1500, 1500}, std::array<bool, 5>{}));
}

/// Plays the real screen on a shelf whose prices the test chooses.
class CurlewPlayTest : public testing::Test {
protected:
    explicit CurlewPlayTest(const GameRun::Options& options = {}) : game(options) {}

    void stock(const std::array<int, k_curlewProducts>& prices)
    {
        game.run([&] { screen.m_basket = CurlewBasket(prices); });
    }

    const ProductBrowser& browser() const { return *screen.m_browser; }
    const FWidget& productWidget(std::size_t product) const { return *screen.m_productWidgets.at(product); }
    const CurlewBasket& basket() const { return screen.m_basket; }
    bool arrowsEnabled() const
    {
        return screen.m_previousArrow->button().isEnabled() || screen.m_nextArrow->button().isEnabled();
    }

    void browseBack() { screen.m_browser->previous(); }

    FButton& arrow(int direction) const
    {
        return direction < 0 ? screen.m_previousArrow->button() : screen.m_nextArrow->button();
    }

    /// Waits for the choice, walks the arrows to the product and picks it; the quantity keys are then up.
    void pick(std::size_t product)
    {
        ASSERT_TRUE(game.runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 90'000));
        while (browser().current() != product) {
            game.click(arrow(product < browser().current() ? -1 : 1));
            ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }, 5000));
        }
        ASSERT_TRUE(screen.m_selectButton->isEnabled());
        game.click(*screen.m_selectButton);
        ASSERT_TRUE(screen.m_quantityButtons[0]->isVisible());
    }

    bool isPhaseTimerRunning() const { return screen.m_phaseTimer->isWaiting(); }
    /// A line whose voice is cut off never ends.
    void keepLineFromEnding()
    {
        game.run([&] { screen.m_dialogueBox->stopVoice(); });
    }

    void choose(int quantity) { game.click(*screen.m_quantityButtons.at(static_cast<std::size_t>(quantity - 1))); }

    void awaitEnd()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    }

    GameRun game;
    Game_CurlewScreen& screen = game.show<Game_CurlewScreen>(game.model().startMiniGame(k_screenCurlew));
};

TEST_F(CurlewPlayTest, AWinFilesTheTotalsDollarsAndThePrizeAndPaysNothingAtOnce)
{
    stock({275, 1800, 999, 999, 999});
    pick(1);
    // From the pick to the next choice, nothing can be browsed, even once the camera has come to rest: the arrows give
    // way to the quantity keys, and a press that reached one would go nowhere.
    game.advance(1500);
    EXPECT_FALSE(screen.m_arrowLayer->isVisible());
    EXPECT_FALSE(arrowsEnabled());
    game.run([&] { browseBack(); });
    game.advance(1500);
    EXPECT_EQ(browser().current(), 1u);
    choose(1);
    EXPECT_FALSE(screen.m_quantityButtons[0]->isVisible());
    // The price drops in on its tag to the end of its way, and goes to the shelf; the contestant waits on the
    // subtotal, and claps when the shopping goes on.
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    bool tagLanded = false;
    Watch watch(game, screen, [&] {
        tagLanded = tagLanded || (screen.m_priceLabel->isVisible() && screen.m_priceTag->isVisible() &&
                                  textOf(screen.m_priceLabel->getText()) == L"$18.00" &&
                                  screen.m_priceTag->getPosition() == screen.m_priceTagEnd->getPosition() &&
                                  screen.m_priceLabel->getPosition() == screen.m_priceTagEnd->getPosition());
    });
    ASSERT_TRUE(watch.until([&] { return browser().isOpen() && !browser().isMoving(); }, 60'000));
    EXPECT_TRUE(tagLanded);
    EXPECT_FALSE(screen.m_priceLabel->isVisible() || screen.m_priceTag->isVisible());
    EXPECT_TRUE(watch.showed(k_moodAnticipation));
    EXPECT_TRUE(watch.showed(k_moodClap));
    EXPECT_EQ(contestant.mood(), k_moodThink);

    pick(0);
    EXPECT_EQ(basket().totalCents(), 1800);
    // What was paid stays on the shelf under the product; what is still to be judged keeps its cover.
    EXPECT_EQ(textOf(screen.m_shelfPrices[1]->getText()), L"$18.00");
    EXPECT_TRUE(screen.m_shelfPrices[1]->isVisible());
    EXPECT_FALSE(screen.m_shelfCovers[1]->isVisible());
    EXPECT_FALSE(screen.m_shelfPrices[0]->isVisible());
    EXPECT_TRUE(screen.m_shelfCovers[0]->isVisible());
    choose(1);
    awaitEnd();
    EXPECT_EQ(textOf(screen.m_totalLabel->getText()), L"$20.75");
    EXPECT_TRUE(screen.result()->won);
    EXPECT_THAT(screen.result()->cash, ElementsAre(20, 5000));
    EXPECT_THAT(screen.result()->prizes, IsEmpty());
    EXPECT_EQ(screen.paidAtOnce(), 0);
    // The banner of the win leaves the shelf in sight: every product, and what each cost or still hides.
    const FRect banner = screen.m_winImage->screenRect();
    EXPECT_TRUE(screen.m_winImage->isVisible());
    for (std::size_t product = 0; product < k_curlewProducts; ++product)
        for (const FWidget* seen :
             {&productWidget(product), static_cast<const FWidget*>(screen.m_shelfCovers[product].get()),
              static_cast<const FWidget*>(screen.m_shelfPrices[product].get())})
            EXPECT_TRUE(banner.intersected(seen->screenRect()).isEmpty()) << seen->describe();
}

TEST_F(CurlewPlayTest, TheProductInViewIsRingedOnlyWhileItCanBeBought)
{
    stock({300, 400, 500, 600, 700});
    const auto ringedAt = [&](std::size_t product) {
        return screen.m_productFocus->isVisible() &&
               screen.m_productFocus->getCenter() == screen.m_productSlots[product]->getCenter();
    };
    EXPECT_FALSE(screen.m_productFocus->isVisible());
    ASSERT_TRUE(game.runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 90'000));
    game.advance(100);
    EXPECT_TRUE(ringedAt(0));
    game.click(arrow(1));
    game.advance(100);
    EXPECT_FALSE(screen.m_productFocus->isVisible()) << "ringed while the camera moves";
    ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }, 5000));
    game.advance(100);
    EXPECT_TRUE(ringedAt(1));
    game.click(*screen.m_selectButton);
    game.advance(100);
    EXPECT_FALSE(screen.m_productFocus->isVisible()) << "ringed once bought";
}

namespace {

class CurlewLanguageTest : public CurlewPlayTest, public testing::WithParamInterface<Language> {
protected:
    CurlewLanguageTest() : CurlewPlayTest({.language = GetParam()}) {}

    /// The pick's hint is the second.
    bool selectHintPointsAtThePick() const
    {
        return screen.m_selectButton->screenRect().contains(pointedAt(*screen.popups().at(1)));
    }

    /// The browse hint is the first, and rises beside the arrow that leads on, or with nothing further on, left of
    /// the one that leads back.
    bool browseHintPointsAtAnArrow() const
    {
        const bool last = browser().current() + 1 == k_curlewProducts;
        return arrow(last ? -1 : 1).screenRect().contains(pointedAt(*screen.popups().at(0)));
    }

    /// The product in view, its price holder and the host's box stay in sight, and so does the contestant. Every close
    /// view shows its product and holder in the same place, in the middle of the screen, 1.8 times their size on the
    /// shelf.
    void expectInSight() const
    {
        const std::size_t product = browser().current();
        EXPECT_TRUE(hintsLeaveRects(screen, {{FRect::around({400, 164}, {169, 187}), "the product"},
                                             {FRect::around({400, 330}, {106, 58}), "its price holder"}}))
            << product;
        // The neighbours' holders too, which show what a bought product cost.
        std::vector<const FWidget*> holders;
        for (const std::size_t neighbour : {product - 1, product + 1})
            if (neighbour < k_curlewProducts)
                holders.push_back(screen.m_shelfCovers[neighbour].get());
        EXPECT_TRUE(hintsLeaveWhole(screen, holders)) << product;
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.dialogueBox().get()})) << product;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << product;
    }
};

} // namespace

TEST_P(CurlewLanguageTest, TheHintsStandClearOfTheArrowsThePickAndThePriceAndPointAtThem)
{
    ASSERT_TRUE(game.runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 90'000));
    while (browser().current() + 1 < k_curlewProducts) {
        const std::size_t product = browser().current();
        ASSERT_EQ(screen.popups().size(), 2u) << product;
        EXPECT_TRUE(hintsStandClear(screen, {&arrow(-1), &arrow(1), screen.m_selectButton.get()})) << product;
        EXPECT_TRUE(selectHintPointsAtThePick()) << product;
        EXPECT_TRUE(browseHintPointsAtAnArrow()) << product;
        expectInSight();
        game.click(arrow(1));
        ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }, 5000));
    }
    // With nothing further on, the pick's hint may lie over the arrow that leads nowhere.
    ASSERT_EQ(screen.popups().size(), 2u);
    EXPECT_TRUE(browseHintPointsAtAnArrow());
    EXPECT_TRUE(hintsStandClear(screen, {&arrow(-1), screen.m_selectButton.get()}));
    EXPECT_TRUE(selectHintPointsAtThePick());
    expectInSight();
}

TEST_P(CurlewLanguageTest, TheQuantityHintLeavesTheKeysTheProductAndItsPriceHolderWhole)
{
    pick(0);
    ASSERT_EQ(screen.popups().size(), 1u);
    std::vector<const FWidget*> keys;
    for (const auto& key : screen.m_quantityButtons)
        keys.push_back(key.get());
    EXPECT_TRUE(hintsLeaveWhole(screen, keys));
    // The product bought and its price holder, where the price drops in once the quantity is chosen.
    EXPECT_TRUE(hintsLeaveRects(screen, {{FRect::around({400, 164}, {169, 187}), "the product"},
                                         {FRect::around({400, 330}, {106, 58}), "its price holder"}}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CurlewLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(CurlewPlayTest, GoingOverOnTheFirstPurchaseLosesAtOnce)
{
    stock({300, 400, 500, 600, 700});
    pick(0);
    choose(8);
    awaitEnd();
    EXPECT_EQ(basket().boughtCount(), 1u);
    EXPECT_FALSE(screen.result()->won);
    EXPECT_THAT(screen.result()->cash, IsEmpty());
    EXPECT_TRUE(screen.m_loseImage->isVisible());
}

TEST_F(CurlewPlayTest, TheVerdictsTimerStepsOnWhereItsLineDoesNot)
{
    stock({100, 200, 300, 400, 500});
    pick(0);
    choose(1);
    ASSERT_TRUE(game.runUntil([&] { return isPhaseTimerRunning(); }, 30'000)) << "the verdict: still short";
    keepLineFromEnding();
    game.advance(4900);
    EXPECT_FALSE(browser().isMoving());
    game.advance(200);
    EXPECT_TRUE(browser().isMoving()) << "the camera goes to the first product not bought";
    pick(1);
}

TEST_F(CurlewPlayTest, EverythingBoughtShortOfTwentyDollarsIsFiledAsALoss)
{
    stock({100, 200, 300, 400, 500});
    for (std::size_t product = 0; product < k_curlewProducts; ++product) {
        pick(product);
        choose(1);
    }
    awaitEnd();
    EXPECT_EQ(basket().boughtCount(), k_curlewProducts);
    EXPECT_EQ(basket().totalCents(), 1500);
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_THAT(screen.result()->cash, IsEmpty());
    EXPECT_THAT(screen.result()->prizes, IsEmpty());
    EXPECT_TRUE(screen.m_loseImage->isVisible());
    EXPECT_EQ(screen.paidAtOnce(), 0);
}
