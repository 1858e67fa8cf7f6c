#include "framework/core/FRandom.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/egret/Game_EgretScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "game_harness/PricedProducts.h"
#include "game_harness/Watch.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(EgretTest, SlotsPayWhileThePricesRiseAndTheFirstThatDoesNotEndsTheReveal)
{
    struct Case {
        std::array<int, k_egretProducts> cents;
        std::vector<int> paid;
        int bonus;
    };
    const Case cases[] = {
        {{500, 300, 800, 900}, {5}, 0},
        {{250, 250, 900, 1000}, {3}, 0}, // Equal is not higher.
        {{40, 199, 2050, 1999}, {0, 2, 21}, 0},
        {{149, 250, 1049, 2199}, {1, 3, 10, 22}, 500},
    };
    for (const Case& c : cases) {
        const EgretOrder order(c.cents);
        EXPECT_EQ(order.paid(), c.paid) << c.cents[0];
        EXPECT_EQ(order.level(), static_cast<int>(c.paid.size()));
        EXPECT_EQ(order.bonus(), c.bonus);
        EXPECT_EQ(order.total(), std::accumulate(c.paid.begin(), c.paid.end(), c.bonus));
        for (std::size_t slot = 0; slot < k_egretProducts; ++slot) {
            EXPECT_EQ(order.isPaid(slot), slot < c.paid.size());
            EXPECT_EQ(order.breaksOrder(slot), slot == c.paid.size());
        }
    }
}

TEST(EgretTest, TheGrandPrizeIsOneOfThreeAmounts)
{
    FRandom random(3);
    std::set<int> drawn;
    for (int play = 0; play < 60; ++play)
        drawn.insert(drawEgretGrandPrize(random));
    EXPECT_THAT(drawn, ElementsAre(20000, 30000, 40000));
}

TEST(EgretTest, FourProductsWhosePricesDifferToTheCent)
{
    const auto products = [](std::initializer_list<float> prices) { return productsAt(prices, k_categoryGrocery); };
    EXPECT_EQ(fitsScriptRule(k_scriptEgret, k_lineItems, products({1.49f, 2.5f, 2.51f, 24.99f})), true);
    EXPECT_EQ(fitsScriptRule(k_scriptEgret, k_lineItems, products({1.49f, 2.5f, 2.5f, 24.99f})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptEgret, k_lineItems, products({1.49f, 2.5f, 2.51f})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptEgret, k_lineItems, products({0.99f, 2.5f, 2.51f, 3.0f})), false);
}

/// Plays the real screen, and puts the products in the slots by their rank of price.
class EgretPlayTest : public testing::Test {
protected:
    EgretPlayTest() = default;
    explicit EgretPlayTest(const GameRun::Options& options) : game(options) {}

    /// The products from the cheapest to the dearest.
    std::vector<std::size_t> byPrice() const
    {
        std::vector<std::size_t> products(k_egretProducts);
        std::iota(products.begin(), products.end(), 0);
        std::ranges::sort(products, [this](std::size_t a, std::size_t b) {
            return screen.m_productsOnCards[a]->price < screen.m_productsOnCards[b]->price;
        });
        return products;
    }

    /// Browses to each product of the ranks in turn, and places it.
    void place(const std::vector<std::size_t>& ranks)
    {
        const std::vector<std::size_t> products = byPrice();
        for (std::size_t pick = 0; pick + 1 < ranks.size(); ++pick) {
            const std::size_t wanted = products[ranks[pick]];
            ASSERT_TRUE(game.runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 90'000)) << pick;
            while (browser().current() != wanted) {
                const auto& arrows =
                    wanted < browser().current() ? browser().controls().previous : browser().controls().next;
                ASSERT_TRUE(arrows[0]->button().isEnabled());
                game.click(arrows[0]->button());
                ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }));
            }
            ASSERT_TRUE(screen.m_pick->isEnabled());
            EXPECT_EQ(screen.m_slotMarker->getCenter().x, screen.m_orderSlots[pick]->getCenter().x) << pick;
            EffectsHeard heard(game.application().sound());
            game.click(*screen.m_pick);
            heard.look();
            EXPECT_TRUE(browser().isTaken(wanted));
            // The number flips into its slot as the card slides back down, and the host has a word for the first
            // two picks.
            EXPECT_EQ(heard.count(screen.m_flipSound), 1) << pick;
            EXPECT_EQ(heard.count(screen.m_slideSound), 1) << pick;
            if (pick + 2 < ranks.size()) {
                const DialogueBox& box = *screen.dialogueBox();
                ASSERT_TRUE(game.runUntil([&] { return !box.isTyping(); }));
                EXPECT_TRUE(saidAnyOf({std::wstring(box.typedText())}, screen.m_pickLines)) << pick;
            }
        }
    }

    const ProductBrowser& browser() const { return *screen.m_browser; }
    /// A sound of the game's own, in the place of one that the first product would bring.
    void giveTheFirstProductASound()
    {
        game.run([&] { screen.m_productWidgets[0]->setSpeech(screen.m_ballHoled); });
    }
    /// Before any is placed, the cheapest product priced at most that.
    void lowerTheCheapestTo(float price)
    {
        game.run([&] {
            ProductRef& cheapest = screen.m_productsOnCards[byPrice()[0]];
            auto cheaper = std::make_shared<Product>(*cheapest);
            cheaper->price = std::min(cheaper->price, price);
            cheapest = cheaper;
        });
    }
    int rounded(std::size_t rank) const { return screen.m_productsOnCards[byPrice()[rank]]->roundedPrice(); }
    int winnings() const { return screen.activePlayer()->lifetimeWinnings(); }

    /// Runs the reveal out, and long enough after it that anything paid twice would show.
    void revealAll()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_revealed == k_egretProducts; }, 120'000));
        game.advance(15'000);
    }

    void fileOutcome(std::optional<int> holedWithPutt) { screen.fileOutcome(holedWithPutt); }
    const EgretPutting& putting() const { return screen.m_putting; }

    /// Clicks as the swinging arrow points where the ball goes in, or where it does not, and waits for the ball.
    void putt(bool toHole)
    {
        ASSERT_TRUE(game.runUntil([&] { return putting().aimingPutt() != nullptr; }, 60'000));
        const FPoint spot = putting().pressPoint();
        game.movePointer(spot);
        const std::optional<int> ms = putting().aimingPutt()->msUntilTurn(toHole, 1);
        ASSERT_TRUE(ms);
        game.advance((*ms - 1) / ApplicationDriver::k_frameMs * ApplicationDriver::k_frameMs);
        game.click(spot);
        ASSERT_TRUE(game.runUntil([&] { return putting().aimingPutt() == nullptr; }));
    }
    int level() const { return screen.m_level; }
    std::size_t revealed() const { return screen.m_revealed; }
    const ProductRef& productOnCard(std::size_t card) const { return screen.m_productsOnCards[card]; }
    std::size_t picks() const { return screen.m_picks; }
    const auto& order() const { return screen.m_order; }

    GameRun game;
    Game_EgretScreen& screen = game.show<Game_EgretScreen>(game.model().startMiniGame(k_screenEgret));
    const int winningsBefore = winnings();
};

// Each card rises as its product is brought on and settles again once it is placed; each pick puts its number in the
// next slot, where the marker moves on, to a flip. The pick and the marker go with the last product, which places
// itself. In the reveal each slot's tag rises by its lift with the price on it, while the contestant claps each
// price in order and waits on the next.
TEST_F(EgretPlayTest, CardsRiseAndSettleTheSlotsFillInTurnAndEachTagRisesWithItsPrice)
{
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    std::array<int, k_egretProducts> highest{};
    Watch watch(game, screen, [&] {
        for (std::size_t card = 0; card < k_egretProducts; ++card)
            highest[card] = std::min(highest[card] == 0 ? 100'000 : highest[card], screen.m_cards[card]->getTop());
    });
    ASSERT_TRUE(watch.until([&] { return browser().isOpen() && !browser().isMoving(); }, 120'000));
    EXPECT_EQ(watch.heard.count(screen.m_slideSound), static_cast<int>(k_egretProducts)) << "a card up for each";
    EXPECT_EQ(watch.heard.count(screen.m_flipSound), 0);
    EXPECT_EQ(contestant.mood(), k_moodThink);
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_orderingLine.text; }));
    EXPECT_TRUE(screen.m_pick->isVisible() && screen.m_slotMarker->isVisible());
    const std::vector<std::size_t> ranks{0, 1, 2, 3};
    place(ranks);
    for (std::size_t slot = 0; slot < k_egretProducts; ++slot)
        EXPECT_TRUE(screen.m_orderSlots[slot]->isVisible()) << slot;
    EXPECT_FALSE(screen.m_pick->isVisible() || screen.m_slotMarker->isVisible());

    std::array<FPoint, k_egretProducts> tagsFrom{};
    for (std::size_t slot = 0; slot < k_egretProducts; ++slot)
        tagsFrom[slot] = screen.m_priceTags[slot]->getPosition();
    watch.heard.clear();
    watch.forgetMoods();
    ASSERT_TRUE(watch.until([&] { return revealed() == k_egretProducts; }, 120'000));
    const int settled = screen.m_cards[0]->getTop();
    for (std::size_t card = 0; card < k_egretProducts; ++card) {
        EXPECT_EQ(screen.m_cards[card]->getTop(), settled) << card;
        EXPECT_EQ(highest[card], settled - screen.m_cardLift->getHeight()) << card;
    }
    const std::vector<std::size_t> products = byPrice();
    for (std::size_t slot = 0; slot < k_egretProducts; ++slot) {
        EXPECT_EQ(screen.m_priceTags[slot]->getPosition(), tagsFrom[slot] - FPoint(0, screen.m_tagLift->getHeight()))
            << slot;
        EXPECT_EQ(textOf(screen.m_priceLabels[slot]->getText()),
                  formatPrice(static_cast<float>(productOnCard(products[slot])->priceInCents()) / 100))
            << slot;
    }
    EXPECT_TRUE(watch.showed(k_moodClap));
    EXPECT_TRUE(watch.showed(k_moodAnticipation));
    // The last card down by itself, and a tag's flip at each price.
    EXPECT_EQ(watch.heard.count(screen.m_slideSound), 1);
    EXPECT_EQ(watch.heard.count(screen.m_flipSound), static_cast<int>(k_egretProducts));
}

TEST_F(EgretPlayTest, ASecondSlotCheaperThanTheFirstPaysOnlyTheFirstAndLeavesTheRestCovered)
{
    place({1, 0, 2, 3});
    // The contestant sulks at the price out of order.
    Watch watch(game, screen);
    ASSERT_TRUE(watch.until([&] { return revealed() == k_egretProducts; }, 120'000));
    EXPECT_TRUE(watch.showed(k_moodLoseSmall));
    revealAll();
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(screen.paidAtOnce(), rounded(1));
    EXPECT_EQ(winnings() - winningsBefore, rounded(1));
    EXPECT_THAT(order(), ElementsAreArray(std::vector{byPrice()[1], byPrice()[0], byPrice()[2], byPrice()[3]}));
    EXPECT_TRUE(screen.m_priceTags[1]->isVisible());
    EXPECT_FALSE(screen.m_priceTags[2]->isVisible());
    EXPECT_FALSE(screen.m_priceTags[3]->isVisible());
    EXPECT_FALSE(screen.result()) << "the grand prize is still to be putted for";
}

TEST_F(EgretPlayTest, AWholeOrderPaysEveryRoundedPriceAndTheBonus)
{
    // The third pick leaves the dearest, which goes into the last slot by itself.
    place({0, 1, 2, 3});
    EXPECT_FALSE(screen.m_pick->isVisible());
    const int expected = rounded(0) + rounded(1) + rounded(2) + rounded(3) + k_egretBonus;
    // The contestant thinks it over as the bonus is counted out.
    ASSERT_TRUE(game.runUntil([&] { return screen.paidAtOnce() == expected; }, 120'000));
    EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodThink);
    revealAll();
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(order()[3], byPrice()[3]);
    EXPECT_EQ(screen.paidAtOnce(), expected);
    EXPECT_EQ(winnings() - winningsBefore, expected);
}

TEST_F(EgretPlayTest, AProductThatRoundsToOneDollarPaysItsDollar)
{
    // The cheapest brought down to $1.49, the least that rounds to a dollar short of two; nothing in the grocery
    // range costs less than a dollar.
    lowerTheCheapestTo(1.49f);
    ASSERT_EQ(rounded(0), 1);
    place({0, 2, 1, 3});
    revealAll();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(screen.paidAtOnce(), 1 + rounded(2));
    EXPECT_EQ(winnings() - winningsBefore, 1 + rounded(2));
}

TEST_F(EgretPlayTest, AFirstProductWithASoundOfItsOwnKeepsTheMusicOn)
{
    giveTheFirstProductASound();
    ASSERT_TRUE(game.runUntil([&] { return browser().isOpen(); }, 120'000));
    EXPECT_FALSE(game.application().sound().isMusicFadedOut());
}

TEST_F(EgretPlayTest, ThePickIsDeadWhileTheCameraMovesAndOnAProductAlreadyPlaced)
{
    ASSERT_TRUE(game.runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 90'000));
    game.click(*screen.m_pick);
    EXPECT_EQ(picks(), 1u);
    ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }));
    EXPECT_FALSE(screen.m_pick->isEnabled()) << "product 1 is placed and still in view";
    EXPECT_FALSE(browser().controls().previous[0]->button().isEnabled());

    game.click(browser().controls().next[0]->button());
    game.click(*screen.m_pick);
    EXPECT_EQ(picks(), 1u);
    ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }));
    EXPECT_EQ(browser().current(), 1u);
    EXPECT_TRUE(screen.m_pick->isEnabled());
}

namespace {

class EgretLanguageTest : public EgretPlayTest, public testing::WithParamInterface<Language> {
protected:
    EgretLanguageTest() : EgretPlayTest({.language = GetParam()}) {}
};

} // namespace

TEST_P(EgretLanguageTest, TheHintsOfEveryPickAndOfThePuttLeaveTheControlsTheSlotsTheHostAndTheContestant)
{
    for (std::size_t pick = 0; pick < 3; ++pick) {
        ASSERT_TRUE(game.runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 90'000)) << pick;
        // The second pick at the far end, where the next arrow leads nowhere; the third one back from there.
        if (pick > 0) {
            const bool onward = pick == 1;
            const auto& arrows = onward ? browser().controls().next : browser().controls().previous;
            do {
                game.click(arrows[0]->button());
                ASSERT_TRUE(game.runUntil([&] { return !browser().isMoving(); }));
            } while (onward && browser().leads(1));
        }
        ASSERT_EQ(screen.popups().size(), 2u) << pick;
        EXPECT_TRUE(hintsStandClear(screen, {&browser().controls().previous[0]->button(),
                                             &browser().controls().next[0]->button(), screen.m_pick.get()}))
            << pick;
        std::vector<const FWidget*> seen{screen.dialogueBox().get()};
        for (const auto& slot : screen.m_orderSlots)
            seen.push_back(slot.get());
        EXPECT_TRUE(hintsLeaveWhole(screen, seen)) << pick;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << pick;
        game.click(*screen.m_pick);
    }
    // The putt's hangs beside the ball, its tail on it, and leaves the hole and the host in sight.
    ASSERT_TRUE(game.runUntil([&] { return putting().aimingPutt() != nullptr; }, 120'000));
    ASSERT_EQ(screen.popups().size(), 1u);
    EXPECT_TRUE(screen.m_ball->screenRect().contains(pointedAt(*screen.popups()[0])));
    EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_cupFront.get(), screen.dialogueBox().get()}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EgretLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(EgretPlayTest, APressOnTheHostOrTheContestantOrInAPauseStrokesNothing)
{
    place({0, 1, 2, 3});
    ASSERT_TRUE(game.runUntil([&] { return putting().aimingPutt() != nullptr; }, 120'000));
    ASSERT_TRUE(screen.dialogueBox()->isVisible()) << "the line that brings on the putt is still up";
    game.click(*screen.dialogueBox());
    game.click(*screen.contestantPanel());
    // The figure's own view takes no pointer, but it is the contestant all the same.
    const SceneWidget& figure = *screen.contestantPanel()->contestant().getSceneWidget();
    game.click(figure.mapToScreen(figure.getRect().center()));
    game.run([&] { game.application().setPaused(true); });
    game.click(putting().pressPoint());
    game.run([&] { game.application().setPaused(false); });
    EXPECT_NE(putting().aimingPutt(), nullptr);
    EXPECT_TRUE(screen.m_aimMarker->isVisible());

    game.click(putting().pressPoint());
    EXPECT_EQ(putting().aimingPutt(), nullptr);
    EXPECT_FALSE(screen.m_aimMarker->isVisible());
}

namespace {

struct Filing {
    std::optional<int> holedWith;
    std::vector<int> figures;
};

class EgretFilingTest : public EgretPlayTest, public testing::WithParamInterface<Filing> {};

} // namespace

TEST_P(EgretFilingTest, OnlyTheGrandPrizeIsFiledWithTheFirstPuttAsOneAndTheSecondAsNought)
{
    game.run([&] { fileOutcome(GetParam().holedWith); });
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 30'000));
    const GameResult& result = *screen.result();
    EXPECT_EQ(result.won, GetParam().holedWith.has_value());
    EXPECT_EQ(result.grade, GetParam().holedWith ? Grade::k_neutral : Grade::k_loss);
    EXPECT_EQ(result.figures, GetParam().figures);
    EXPECT_TRUE(result.cash.empty());
    if (GetParam().holedWith) {
        ASSERT_EQ(result.prizes.size(), 1u);
        EXPECT_EQ(result.prizes[0]->category, k_categoryCash);
        EXPECT_THAT(k_egretGrandPrizes, testing::Contains(result.prizes[0]->roundedPrice()));
    } else {
        EXPECT_TRUE(result.prizes.empty());
    }
    EXPECT_EQ(screen.paidAtOnce(), 0) << "the grand prize goes only through the result";
}

INSTANTIATE_TEST_SUITE_P(Putts, EgretFilingTest,
                         testing::Values(Filing{1, {1}}, Filing{2, {0}}, Filing{std::nullopt, {}}),
                         [](const auto& test) {
                             const std::optional<int> putt = test.param.holedWith;
                             return putt ? "HoledWithPutt" + std::to_string(*putt) : std::string("Missed");
                         });

namespace {

struct Putting {
    const char* name;
    std::vector<std::size_t> ranks;
    int level;
    float swingMs;
    std::vector<bool> putts;
    std::vector<int> figures;
};

// Told by its name: gtest would otherwise show the case's bytes, with the padding inside its vector of flags.
void PrintTo(const Putting& putting, std::ostream* out)
{
    *out << putting.name;
}

class EgretPuttingTest : public EgretPlayTest, public testing::WithParamInterface<Putting> {};

} // namespace

TEST_P(EgretPuttingTest, TheLevelSetsTheSwingAndAPressTimedByTheArrowHolesTheBall)
{
    const Putting& c = GetParam();
    place(c.ranks);
    ASSERT_TRUE(game.runUntil([&] { return putting().aimingPutt() != nullptr; }, 120'000));
    EXPECT_EQ(level(), c.level);
    EXPECT_NEAR(putting().aimingPutt()->swingPeriodMs(), c.swingMs, 0.1f);
    for (const bool toHole : c.putts)
        putt(toHole);
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->figures, c.figures);
    EXPECT_EQ(screen.result()->prizes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, EgretPuttingTest,
                         testing::Values(Putting{"LevelOneHoledFirst", {1, 0, 2, 3}, 1, 1230.8f, {true}, {1}},
                                         Putting{"LevelFourHoledFirst", {0, 1, 2, 3}, 4, 4000, {true}, {1}},
                                         Putting{"LevelOneHoledSecond", {3, 2, 1, 0}, 1, 1230.8f, {false, true}, {0}}),
                         [](const auto& test) { return test.param.name; });
