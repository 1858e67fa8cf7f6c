#include "framework/core/FRandom.h"
#include "game/pricing/pipit/Game_PipitScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <set>

using testing::IsEmpty;

TEST(PipitTest, TheLowestMarkIsAWholeHundredOneToSixHundredBelowThePrice)
{
    struct Case {
        int price;
        int below;
        int lowest;
    };
    for (const Case& test : {Case{3000, 100, 2900}, Case{3000, 500, 2500}, Case{3099, 100, 2900}, Case{3050, 500, 2500},
                             Case{3001, 101, 2900}}) {
        const PipitScale scale = pipitScaleBelow(test.price, test.below);
        EXPECT_EQ(scale.lowest, test.lowest) << test.price << ' ' << test.below;
        EXPECT_EQ(scale.highest(), test.lowest + 600);
    }

    // Only the nearest draw sets the lowest mark of 3000 at 2900, and only the farthest that of 3099 at 2500.
    FRandom random(5);
    for (const int price : {3000, 3050, 3099, 7654}) {
        std::set<int> lowest;
        for (int deal = 0; deal < 5000; ++deal) {
            const PipitScale scale = dealPipitScale(price, random);
            ASSERT_EQ(scale.lowest % 100, 0);
            ASSERT_GE(price - scale.lowest, 100);
            ASSERT_LT(price - scale.lowest, 600);
            lowest.insert(scale.lowest);
        }
        EXPECT_EQ(lowest.size(), 5u) << price;
    }
}

TEST(PipitTest, APriceStandsOnePointZeroEightPixelsADollarAboveTheLowestMarkRoundedUp)
{
    const PipitScale scale{.lowest = 2900};
    for (const auto& [dollars, pixels] : {std::pair{2900, 0}, {2901, 2}, {2950, 54}, {3000, 108}, {3499, 647}})
        EXPECT_EQ(scale.pixelsAbove(dollars), pixels) << dollars;
    EXPECT_EQ(scale.mark(6), 3500);
}

TEST(PipitTest, TheBandStartsAFewPercentDownTheWindowAndBothItsEdgesCatch)
{
    const PipitBand band = PipitBand::ofWindow(100, 224);
    EXPECT_EQ(band.top, 115);
    EXPECT_EQ(band.height, 191);
    for (const auto& [y, caught] : {std::pair{114, false}, {115, true}, {200, true}, {306, true}, {307, false}})
        EXPECT_EQ(band.catches(y), caught) << y;
    // The top is the window's top and its inset taken together, cut toward zero.
    struct Case {
        int windowTop;
        int windowHeight;
        int top;
        int height;
    };
    for (const Case& test : {Case{-40, 100, -33, 85}, Case{-10, 224, 5, 191}, Case{-20, 224, -4, 191},
                             Case{0, 1000, 67, 854}, Case{-100, 1000, -32, 854}}) {
        const PipitBand sized = PipitBand::ofWindow(test.windowTop, test.windowHeight);
        EXPECT_EQ(sized.top, test.top) << test.windowTop << ' ' << test.windowHeight;
        EXPECT_EQ(sized.height, test.height) << test.windowTop << ' ' << test.windowHeight;
    }
}

/// Plays the real screen with a price and a scale that the test chooses.
class PipitPlayTest : public testing::Test {
protected:
    void start(int price, int below)
    {
        awaitStart(price, below);
        game->click(*screen->m_start);
        ASSERT_TRUE(game->runUntil([&] { return screen->m_climbing; }, 30'000));
    }
    /// Until the start button is offered.
    void awaitStart(int price, int below)
    {
        screen = nullptr;
        game.reset();
        game = std::make_unique<GameRun>(options);
        screen = &game->show<Game_PipitScreen>(game->model().startMiniGame(k_screenPipit));
        game->run([&] {
            Product product = *screen->m_prizeProduct;
            product.price = static_cast<float>(price);
            screen->m_prizeProduct = makeHandle<Product>(product);
            screen->showScale(pipitScaleBelow(price, below));
        });
        ASSERT_TRUE(game->runUntil([&] { return screen->m_startOffered; }, 60'000));
    }

    FWidget& window() const { return *screen->m_window; }
    /// The product's picture and caption, on its card.
    const FWidget& card() const { return *screen->m_productWidget; }
    int markTop(int mark) const { return screen->m_marks.at(mark)->getTop(); }
    int elapsed() const { return screen->elapsedMs(); }
    int arrowY() const { return screen->arrowY(); }
    bool climbing() const { return screen->m_climbing; }
    void pressStop()
    {
        game->run([&] { screen->onStopPressed(*screen->m_stop); });
    }
    bool stopShown() const { return screen->m_stop->isVisible(); }
    const FButton& startButton() const { return *screen->m_start; }
    const FButton& stopButton() const { return *screen->m_stop; }

    bool playedOut()
    {
        EXPECT_TRUE(game->runUntil([&] { return screen->isFinished(); }, 90'000));
        return screen->result() && screen->result()->won;
    }

    GameRun::Options options;
    std::unique_ptr<GameRun> game;
    Game_PipitScreen* screen = nullptr;
};

TEST_F(PipitPlayTest, LeavingTheScreenStopsTheWindowTheCameraAndTheStopButton)
{
    start(3000, 100);
    game->advance(1000);
    const FHandle<FScreen> left = game->leaveFor(k_screenHub);
    const int top = window().getTop();
    const FView camera = screen->getCurrentView();
    game->advance(3000);
    EXPECT_EQ(window().getTop(), top);
    EXPECT_TRUE(screen->getCurrentView() == camera);
    // Stop no longer halts the climb.
    pressStop();
    EXPECT_TRUE(stopShown());
}

TEST_F(PipitPlayTest, TheCardStandsWholeWhileShownAndBackInTheFliesStaysOutOfSightAllTheWayUp)
{
    awaitStart(3499, 500);
    const FRect shown = card().screenRect();
    EXPECT_EQ(shown.intersected(FRect::at({}, k_screenSize)), shown);
    game->click(startButton());
    ASSERT_TRUE(game->runUntil([&] { return climbing(); }, 30'000));
    // Left alone, the window climbs to the top mark.
    for (int second = 0; climbing(); ++second) {
        ASSERT_LT(second, 60);
        EXPECT_LE(card().screenRect().bottom, 0) << second << " s into the climb";
        game->advance(1000);
    }
}

TEST_F(PipitPlayTest, TheMarksRunFromAHundredBelowAndTheArrowStandsAHundredAndEightPixelsUp)
{
    start(3000, 100);
    for (int mark = 0; mark < PipitScale::k_marks; ++mark)
        EXPECT_EQ(textOf(screen->m_marks.at(mark)->getText()), formatAmount(2900 + 100 * mark, Currency::k_omitted));
    EXPECT_EQ(arrowY(), screen->m_marks[0]->getCenter().y - 108);
    EXPECT_FALSE(screen->m_priceArrow->isVisible());
}

TEST_F(PipitPlayTest, TheWindowReachesTheThirdMarkInFourSecondsAndTheTopFortyLaterWhereItIsJudged)
{
    // The highest price that a scale can have: only a window that has climbed all the way catches it.
    start(3499, 500);
    const int climbStart = elapsed();
    ASSERT_TRUE(game->runUntil([&] { return window().getTop() <= markTop(2); }));
    EXPECT_NEAR(elapsed() - climbStart, 4000, 40);
    ASSERT_TRUE(game->runUntil([&] { return window().getTop() <= markTop(PipitScale::k_marks - 1); }, 60'000));
    EXPECT_NEAR(elapsed() - climbStart, 44'000, 40);
    EXPECT_TRUE(playedOut());
    EXPECT_EQ(window().getTop(), markTop(PipitScale::k_marks - 1));
    EXPECT_EQ(screen->result()->grade, Grade::k_neutral);
    EXPECT_EQ(screen->result()->prizes.size(), 1u);
}

TEST_F(PipitPlayTest, AStopWithTheArrowOnEitherEdgeOfTheBandWinsAndAPixelBeyondLoses)
{
    struct Case {
        /// How far below the band's top the arrow is.
        int depth;
        bool won;
    };
    const int bandHeight = PipitBand::ofWindow(0, 224).height;
    for (const Case& test : {Case{0, true}, Case{bandHeight, true}, Case{-1, false}, Case{bandHeight + 1, false}}) {
        start(3200, 300);
        game->click(*screen->m_stop);
        ASSERT_FALSE(climbing());
        game->run([&] {
            const int inset = PipitBand::ofWindow(0, window().getHeight()).top;
            window().setPosition({window().getLeft(), arrowY() - test.depth - inset});
        });
        EXPECT_EQ(playedOut(), test.won) << test.depth;
        EXPECT_EQ(screen->result()->grade, test.won ? Grade::k_neutral : Grade::k_loss);
    }
}

TEST_F(PipitPlayTest, AStopBeforeTheThirdMarkHoldsTheWindowWhereItStands)
{
    start(3200, 300);
    game->advance(1000);
    ASSERT_GT(window().getTop(), markTop(2));
    game->click(*screen->m_stop);
    const int top = window().getTop();
    game->advance(5000);
    EXPECT_FALSE(climbing());
    EXPECT_EQ(window().getTop(), top);
}

TEST_F(PipitPlayTest, ThePriceStandsTwoSecondsBeforeTheJudgingAndTheCameraTakesOneMoreToTheVerdict)
{
    start(3200, 300);
    game->click(*screen->m_stop);
    ASSERT_TRUE(game->runUntil([&] { return textOf(screen->m_priceLabel->getText()) == formatAmount(3200); }, 30'000));
    const int shownAt = elapsed();
    ASSERT_TRUE(game->runUntil([&] { return screen->result().has_value(); }, 30'000));
    EXPECT_NEAR(elapsed() - shownAt, 3000, 2 * ApplicationDriver::k_frameMs);
}

TEST_F(PipitPlayTest, TheVerdictShowsTheWindowAndTheTopMarkWholeAboveTheHostsBoxHoweverEarlyOrLateTheStop)
{
    // At once, just short of the third mark, on it, and left to climb to the top.
    for (const int stopAfterMs : {0, 3900, 4000, 50'000}) {
        start(3499, 500);
        game->advance(stopAfterMs);
        if (climbing())
            pressStop();
        ASSERT_TRUE(game->runUntil([&] { return screen->result().has_value(); }, 30'000)) << stopAfterMs;
        game->advance(500);
        const FRect shown = FRect::at({}, k_screenSize);
        const int boxTop = screen->dialogueBox()->screenRect().top;
        for (const FWidget* seen : std::initializer_list<const FWidget*>{&window(), screen->m_marks.back().get()}) {
            const FRect rect = seen->screenRect();
            EXPECT_EQ(rect.intersected(shown), rect) << stopAfterMs << " ms: " << seen->describe();
            EXPECT_LE(rect.bottom, boxTop) << stopAfterMs << " ms: " << seen->describe();
        }
    }
}

TEST_F(PipitPlayTest, TheVerdictIsCuedByTheContestantsFaceAloneWithoutTicksOrCheers)
{
    for (const bool won : {true, false}) {
        start(3200, 300);
        game->click(*screen->m_stop);
        game->run([&] {
            const int inset = PipitBand::ofWindow(0, window().getHeight()).top;
            window().setPosition({window().getLeft(), arrowY() - (won ? 0 : -1) - inset});
        });
        const Cues cues = watchCues(*game, *screen, [&] { return screen->result().has_value(); });
        EXPECT_EQ(cues.ticks(), 0) << won;
        EXPECT_LT(cues.applauseAfterASecond, Crowd::k_cheeringLevel) << won;
        EXPECT_TRUE(cues.showed(won ? k_moodWinBig : k_moodLoseBig)) << won;
        EXPECT_EQ(screen->result()->won, won);
    }
}

TEST_F(PipitPlayTest, TheStartAndTheStopButtonAnswerWhereverTheyAreSeen)
{
    awaitStart(3000, 100);
    // The start button is a pill, the stop button a disc: aim within their round ends.
    EXPECT_THAT(missedAims(*game, startButton(), startButton().getHeight() / 4), IsEmpty());
    game->click(startButton().mapToScreen(aimsAt(startButton().getRect(), startButton().getHeight() / 4)[4]));
    ASSERT_TRUE(game->runUntil([&] { return climbing(); }, 30'000));
    EXPECT_THAT(missedAims(*game, stopButton(), stopButton().getWidth() * 3 / 20), IsEmpty());
    game->advance(1000);
    game->click(stopButton().mapToScreen(aimsAt(stopButton().getRect(), stopButton().getWidth() * 3 / 20)[7]));
    EXPECT_FALSE(climbing());
}
class PipitLanguageTest : public PipitPlayTest, public testing::WithParamInterface<Language> {
protected:
    PipitLanguageTest() { options.language = GetParam(); }
};

TEST_P(PipitLanguageTest, TheHintsLeaveTheirButtonTheProductTheWindowAndThePricesInSightAllTheWayUp)
{
    awaitStart(3000, 100);
    ASSERT_EQ(screen->popups().size(), 1U);
    EXPECT_TRUE(hintsStandClear(*screen, {&startButton()}));
    EXPECT_TRUE(hintsLeaveWhole(*screen, {screen->m_productSpot.get()}));
    game->click(startButton());
    ASSERT_TRUE(game->runUntil([&] { return climbing(); }, 30'000));
    std::vector<const FWidget*> whole{&window()};
    for (const auto& mark : screen->m_marks)
        whole.push_back(mark.get());
    // The camera follows the window up: the bubble stands clear at every height.
    for (int second = 0; second < 6 && climbing(); ++second) {
        ASSERT_EQ(screen->popups().size(), 1U) << second;
        EXPECT_TRUE(hintsStandClear(*screen, {&stopButton()})) << second;
        EXPECT_TRUE(hintsLeaveWhole(*screen, whole)) << second;
        game->advance(1000);
    }
}

/// The price is told while the camera takes a second to the verdict: the text is written out in full, and then stands
/// at least as long as any finished line does before the verdict takes the box.
TEST_P(PipitLanguageTest, ThePriceIsToldInFullBeforeTheVerdict)
{
    start(3200, 300);
    game->click(*screen->m_stop);
    game->run([&] { game->application().setPlaceholder(L"{itemPrice}", formatAmount(3200)); });
    const std::wstring told(textOf(game->application().expandPlaceholders(screen->m_judgingText)));
    EXPECT_TRUE(standsWrittenOut(*game, *screen->dialogueBox(), told, 30'000));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PipitLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(PipitPlayTest, AtTheStartTheProductPanelGoesBackUpItsHeightInASecondToItsSound)
{
    awaitStart(3499, 500);
    const FWidget& panel = *screen->m_productPanel;
    const FPoint lowered = panel.getPosition();
    game->click(startButton());
    EXPECT_EQ(game->application().sound().lastEffect(), screen->m_slideSound);
    ASSERT_TRUE(game->runUntil([&] { return panel.getPosition() != lowered; }, 1000));
    expectMotion(*game, panel, {lowered, lowered - FPoint{0, panel.getHeight()}, 1000});
}
