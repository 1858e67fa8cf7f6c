#include "game/model/products/ProductScript.h"
#include "game/pricing/jacana/Game_JacanaScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ImageButton.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "game_harness/PricedProducts.h"
#include "game_harness/Views.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

TEST(JacanaTest, TheChosenProductsPriceIsToldLast)
{
    using Order = std::array<std::size_t, k_jacanaProducts>;
    EXPECT_EQ(jacanaRevealOrder(0), (Order{1, 2, 0}));
    EXPECT_EQ(jacanaRevealOrder(1), (Order{0, 2, 1}));
    EXPECT_EQ(jacanaRevealOrder(2), (Order{0, 1, 2}));
    EXPECT_THROW(jacanaRevealOrder(3), std::invalid_argument);
}

TEST(JacanaTest, TheDearestInWholeDollarsWinsAndATieWinsToo)
{
    struct Case {
        std::initializer_list<float> prices;
        std::size_t highest;
        std::array<bool, k_jacanaProducts> wins;
    };
    const Case cases[] = {
        {{1200, 2999, 800}, 1, {false, true, false}},
        {{2999.99f, 2999.01f, 800}, 0, {true, true, false}}, // the cents are dropped
        {{2999.99f, 3000, 800}, 1, {false, true, false}},
        {{1500, 1500, 1500}, 0, {true, true, true}},
        {{500, 700, 2500}, 2, {false, false, true}},
    };
    for (const Case& test : cases) {
        const JacanaGallery gallery = JacanaGallery::of(productsAt(test.prices));
        EXPECT_EQ(gallery.highestPrice(), test.highest) << *test.prices.begin();
        for (std::size_t product = 0; product < k_jacanaProducts; ++product)
            EXPECT_EQ(gallery.wins(product), test.wins[product]) << *test.prices.begin() << ' ' << product;
    }
    EXPECT_EQ(JacanaGallery::of(productsAt({2999.99f, 600, 700})).dollars(0), 2999);
    EXPECT_THROW(JacanaGallery::of(productsAt({1000, 2000})), std::invalid_argument);
}

TEST(JacanaTest, APlayTakesThreeProductsFromFiveHundredToThreeThousandDollars)
{
    EXPECT_EQ(fitsScriptRule(k_scriptJacana, k_lineItems, productsAt({500, 1750, 3000})), true);
    EXPECT_EQ(fitsScriptRule(k_scriptJacana, k_lineItems, productsAt({499.99f, 1750, 3000})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptJacana, k_lineItems, productsAt({500, 1750, 3000.01f})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptJacana, k_lineItems, productsAt({500, 1750})), false);
}

/// Plays the real screen with prices that the test chooses.
class JacanaPlayTest : public testing::Test {
protected:
    /// A new play, for a test that plays several.
    void start(Language language = Language::k_english)
    {
        screen = nullptr;
        game.reset();
        game = std::make_unique<GameRun>(GameRun::Options{.language = language});
        screen = &game->show<Game_JacanaScreen>(game->model().startMiniGame(k_screenJacana));
    }

    void price(const std::array<int, k_jacanaProducts>& dollars)
    {
        game->run([&] { screen->m_gallery = JacanaGallery(dollars); });
    }

    const ProductBrowser& browser() const { return *screen->m_browser; }
    FButton& arrow(std::size_t index) const { return screen->m_arrows.at(index)->button(); }
    FButton& panel(std::size_t product) const { return screen->m_glows.at(product)->button(); }
    const FWidget& frame(std::size_t product) const { return *screen->m_panels.at(product); }
    const ProductList& items() const { return screen->m_items; }
    std::size_t selected() const { return screen->m_selected; }
    std::wstring priceShown(std::size_t product) const
    {
        return std::wstring(textOf(screen->m_priceLabels.at(product)->getText()));
    }

    void awaitChoice()
    {
        ASSERT_TRUE(game->runUntil([&] { return browser().isOpen() && !browser().isMoving(); }, 120'000));
    }

    void awaitRest()
    {
        ASSERT_TRUE(game->runUntil([&] { return !browser().isMoving(); }, 5000));
    }

    /// Walks the arrows of the product in view to the product, and clicks it.
    void choose(std::size_t product)
    {
        awaitChoice();
        while (browser().current() != product) {
            const std::size_t at = browser().current();
            game->click(arrow(2 * at + (product < at ? 0 : 1)));
            awaitRest();
        }
        game->click(panel(product));
    }

    /// The products in the order in which their prices come up, until the game ends.
    std::vector<std::size_t> watchReveal()
    {
        std::vector<std::size_t> order;
        const bool ended = game->runUntil(
            [&] {
                for (std::size_t product = 0; product < k_jacanaProducts; ++product)
                    if (!priceShown(product).empty() && std::ranges::count(order, product) == 0)
                        order.push_back(product);
                return screen->isFinished();
            },
            60'000);
        EXPECT_TRUE(ended);
        return order;
    }

    std::unique_ptr<GameRun> game = std::make_unique<GameRun>();
    Game_JacanaScreen* screen = &game->show<Game_JacanaScreen>(game->model().startMiniGame(k_screenJacana));
};

TEST_F(JacanaPlayTest, AtEachFrameTheHintsLeaveItItsArrowsAndItsNeighboursInSightInBothLanguages)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        start(language);
        for (std::size_t at = 0; at < k_jacanaProducts; ++at) {
            awaitChoice();
            ASSERT_EQ(screen->popups().size(), 2U);
            const std::size_t before = at == 0 ? at : at - 1;
            const std::size_t after = std::min(at + 1, k_jacanaProducts - 1);
            EXPECT_TRUE(hintsStandClear(
                *screen, {&arrow(2 * at), &arrow(2 * at + 1), &panel(at), &frame(before), &frame(after)}))
                << at;
            // The frame in view is the choice itself: no bubble reaches into it, not even at its edge.
            EXPECT_TRUE(hintsLeaveWhole(*screen, {&frame(at)})) << at;
            if (at + 1 < k_jacanaProducts) {
                game->click(arrow(2 * at + 1));
                awaitRest();
            }
        }
    }
}

TEST_F(JacanaPlayTest, EveryViewShowsTheRuleWholeClearOfTheContestantAndTheHostsBox)
{
    constexpr int k_contestantRight = 200;
    for (int view = 0; view < screen->getViewCount(); ++view) {
        game->run([&] { screen->setView(view); });
        const FRect rule = screen->m_rulePlaque->screenRect();
        EXPECT_GE(rule.left, k_contestantRight) << "view " << view;
        EXPECT_LE(rule.right, k_screenSize.width) << "view " << view;
        EXPECT_LE(rule.bottom, screen->dialogueBox()->screenRect().top) << "view " << view;
    }
}

TEST_F(JacanaPlayTest, EveryViewShowsTheNameBoardWholeOrLeavesItOut)
{
    EXPECT_TRUE(wholeOrOutInEveryView(*game, *screen, *screen->m_nameBoard));
}

TEST_F(JacanaPlayTest, TheDearestWinsAllThreeProductsAndTheOthersLoseAll)
{
    struct Case {
        std::size_t chosen;
        std::vector<std::size_t> order;
        bool won;
    };
    const Case cases[] = {{1, {0, 2, 1}, true}, {0, {1, 2, 0}, false}, {2, {0, 1, 2}, false}};
    for (const Case& test : cases) {
        start();
        price({1200, 2999, 800});
        choose(test.chosen);
        EXPECT_EQ(watchReveal(), test.order) << test.chosen;
        // The verdict is seen with the whole wall, whichever frame was last in view.
        game->advance(1500);
        EXPECT_TRUE(screen->getCurrentView() == screen->getView(0)) << test.chosen;
        const std::optional<GameResult>& result = screen->result();
        ASSERT_TRUE(result) << test.chosen;
        EXPECT_EQ(result->won, test.won) << test.chosen;
        EXPECT_EQ(result->grade, test.won ? Grade::k_neutral : Grade::k_loss) << test.chosen;
        EXPECT_THAT(result->cash, IsEmpty());
        if (test.won)
            EXPECT_THAT(result->prizes, ElementsAreArray(items()));
        else
            EXPECT_THAT(result->prizes, IsEmpty());
        EXPECT_EQ(screen->paidAtOnce(), 0);
        EXPECT_EQ(priceShown(1), L"$2,999");
    }
}

TEST_F(JacanaPlayTest, OnlyTheProductInViewCanBeChosenOnceTheCameraRests)
{
    price({1200, 2999, 800});
    awaitChoice();
    // The first arrow leads nowhere, nor does the last.
    EXPECT_FALSE(arrow(0).isEnabled());
    EXPECT_TRUE(arrow(1).isEnabled());
    // The next frame stands at the edge of the view.
    game->click(panel(1));
    game->advance(500);
    EXPECT_TRUE(browser().isOpen()) << "a product out of view was chosen";

    game->click(arrow(1));
    ASSERT_TRUE(browser().isMoving());
    game->click(panel(1));
    game->advance(100);
    EXPECT_TRUE(browser().isOpen()) << "a product was chosen while the camera moved";

    awaitRest();
    game->click(arrow(3));
    awaitRest();
    EXPECT_EQ(browser().current(), 2u);
    EXPECT_FALSE(arrow(5).isEnabled());
    EXPECT_TRUE(arrow(4).isEnabled());

    game->click(panel(2));
    EXPECT_FALSE(browser().isOpen());
    EXPECT_EQ(selected(), 2u);
    // A second click does not choose again.
    game->click(panel(2));
    EXPECT_FALSE(screen->m_arrowLayer->isVisible());
    EXPECT_THAT(watchReveal(), ElementsAre(0, 1, 2));
    EXPECT_FALSE(screen->result()->won);
}

TEST_F(JacanaPlayTest, TheWinTicksEightTimesIntoASettledCrowdAndTheLossEndsWithoutTicksOrCheering)
{
    for (const bool won : {true, false}) {
        start();
        price({1200, 2999, 800});
        choose(won ? 1 : 0);
        const Cues cues = watchCues(*game, *screen, [&] { return screen->result().has_value(); });
        EXPECT_EQ(cues.ticks(), won ? 8 : 0) << won;
        EXPECT_TRUE(cues.ticksEvery(200)) << won;
        EXPECT_EQ(cues.applauseAfterASecond, won ? Crowd::k_cheeringLevel : 0) << won;
        EXPECT_TRUE(cues.showed(won ? k_moodWinBig : k_moodLoseBig)) << won;
        const FText& last = (won ? screen->m_wonLine : screen->m_lostLine).text;
        EXPECT_TRUE(game->runUntil([&] { return screen->dialogueBox()->typedText() == *last; }, 10'000)) << won;
    }
}

TEST_F(JacanaPlayTest, TheFrameInViewAndTheArrowsFromItAnswerWhereverTheyAreSeen)
{
    constexpr int k_inset = 4;
    price({1200, 2999, 800});
    awaitChoice();
    for (std::size_t product = 0; product < k_jacanaProducts; ++product) {
        if (product > 0) {
            game->click(arrow(2 * (product - 1) + 1));
            awaitRest();
        }
        ASSERT_EQ(browser().current(), product);
        // So do the arrows that lead on from it, over the frames beside.
        for (std::size_t index = 2 * product; index < 2 * product + 2; ++index) {
            if (arrow(index).isEnabled()) {
                EXPECT_THAT(missedAims(*game, arrow(index), arrow(index).getWidth() * 3 / 20), IsEmpty())
                    << "arrow " << index;
            }
        }
        for (const FPoint aim : aimsAt(frame(product).getRect(), k_inset)) {
            const FWidget* met = game->widgetAt(frame(product).mapToScreen(aim));
            EXPECT_TRUE(met && met->isWithin(panel(product)))
                << "frame " << product << " at " << aim.x << ", " << aim.y;
        }
    }
    // Near the bottom right corner of the last frame.
    game->click(frame(2).mapToScreen(aimsAt(frame(2).getRect(), k_inset)[7]));
    EXPECT_FALSE(browser().isOpen());
    EXPECT_EQ(selected(), 2u);
}

TEST_F(JacanaPlayTest, TheChosenFrameLightsAndEachPanelRisesInHalfASecondAndItsPriceStandsASecondAndAHalf)
{
    price({1200, 2999, 800});
    choose(1);
    for (std::size_t product = 0; product < k_jacanaProducts; ++product)
        EXPECT_EQ(screen->m_frames[product]->getImage(),
                  product == 1 ? screen->m_litFrames[product] : screen->m_normalFrames[product])
            << product;
    // The first price to come up is product 0's.
    const FWidget& rising = frame(0);
    const FPoint from = rising.getPosition();
    const FPoint to = screen->m_revealSpots[0]->getPosition();
    ASSERT_TRUE(game->runUntil([&] { return rising.getPosition() != from; }, 60'000));
    const std::int64_t start = game->now() - ApplicationDriver::k_frameMs;
    game->advance(250 - ApplicationDriver::k_frameMs);
    EXPECT_NEAR(rising.getTop() - from.y, (to.y - from.y) / 2, std::abs(to.y - from.y) / 6 + 1);
    game->advance(250 + ApplicationDriver::k_frameMs);
    EXPECT_EQ(rising.getPosition(), to);
    // Nothing steps on until the price has stood a second and a half: then the camera goes to the next product.
    const FView onTheProduct = screen->getCurrentView();
    game->advance(static_cast<int>(start + 1500 - 2 * ApplicationDriver::k_frameMs - game->now()));
    EXPECT_TRUE(screen->getCurrentView() == onTheProduct);
    EXPECT_TRUE(
        game->runUntil([&] { return !(screen->getCurrentView() == onTheProduct); }, 4 * ApplicationDriver::k_frameMs));
}

TEST_F(JacanaPlayTest, TheCameraScrollsToEachProductEvenlyInASecondAndAHalfAndBrowsesInASecondQuicklyAtFirst)
{
    // The products come into view one after the other as they are presented.
    for (const int view : {1, 2, 3})
        expectViewMovesTo(*game, *screen, view, 1500);
    // The choice begins back at the first product, and an arrow leads to the next.
    expectViewMovesTo(*game, *screen, 1, 1000, EasingCurve::k_easeOut);
    awaitChoice();
    game->click(arrow(1));
    expectViewMovesTo(*game, *screen, 2, 1000, EasingCurve::k_easeOut, 1000);
    awaitRest();
    game->click(panel(1));
    // Each price is scrolled to as it comes, the chosen one's last.
    ASSERT_EQ(selected(), 1U);
    for (const std::size_t product : jacanaRevealOrder(1))
        expectViewMovesTo(*game, *screen, 1 + static_cast<int>(product), 1500);
}
