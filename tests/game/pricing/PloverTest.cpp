#include "game/pricing/plover/Game_PloverScreen.h"
#include "game_harness/Cues.h"
#include "game_harness/Hints.h"

#include <gmock/gmock.h>

TEST(PloverTest, TheCentsOfThePriceAreDropped)
{
    EXPECT_EQ(answerPloverBid(1233, 1234.99f), PloverAnswer::k_higher);
    EXPECT_EQ(answerPloverBid(1234, 1234.99f), PloverAnswer::k_exact);
    EXPECT_EQ(answerPloverBid(1235, 1234.99f), PloverAnswer::k_lower);
}

TEST(PloverTest, OneClockServesBothProductsAndRunsOnlyWhileBidding)
{
    GameRun game;
    auto& screen = game.show<Game_PloverScreen>(game.model().startMiniGame(k_screenPlover));
    const auto secondsGone = [&] { return screen.m_hand->getRotation() / -4; };
    const auto start = [&] {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_bid->isEnabled(); }, 60'000));
        game.click(*screen.m_bid);
    };

    start();
    game.advance(10'000);
    game.run([&] { screen.pauseGame(); });
    game.advance(5000);
    game.run([&] { screen.resumeGame(); });
    game.advance(1000);
    const ProductRef first = childOf<ProductWidget>(*screen.m_set).product();
    game.run([&] { childOf<DigitDisplay>(*screen.m_bidPanel).setValue(static_cast<int>(first->price)); });
    game.click(*screen.m_bid);
    start();
    EXPECT_NEAR(secondsGone(), 11, 0.6);
    const ProductRef second = childOf<ProductWidget>(*screen.m_set).product();

    game.advance(33'000);
    EXPECT_FALSE(screen.isFinished());
    game.advance(2000);
    ASSERT_TRUE(screen.isFinished());
    // The tide took the second, and the host says what it was worth and that the first is kept.
    const std::wstring said(textOf(game.application().expandPlaceholders(screen.m_timeUpKeptLine.text)));
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == said; }, 10'000));
    EXPECT_THAT(said, testing::HasSubstr(formatAmount(static_cast<int>(second->price))));
    EXPECT_EQ(secondsGone(), 45);
    EXPECT_FALSE(screen.m_bid->isEnabled());
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->prizes, ProductList{first});
}

TEST(PloverTest, TheTideComesInAtFortyFiveSecondsOfBidding)
{
    GameRun game;
    auto& screen = game.show<Game_PloverScreen>(game.model().startMiniGame(k_screenPlover));
    ASSERT_TRUE(game.runUntil([&] { return screen.m_bid->isEnabled(); }, 60'000));
    game.click(*screen.m_bid);
    game.advance(44'800);
    EXPECT_FALSE(screen.isFinished());
    game.advance(400);
    EXPECT_TRUE(screen.isFinished());
}

TEST(PloverTest, BothProductsInTimeWinThemAndTheBonus)
{
    GameRun game;
    auto& screen = game.show<Game_PloverScreen>(game.model().startMiniGame(k_screenPlover));
    ProductList found;
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    for (int product = 0; product < 2; ++product) {
        // The contestant claps the product in, and thinks while the host says to start.
        bool clapped = false;
        ASSERT_TRUE(game.runUntil(
            [&] {
                clapped =
                    clapped || (childOf<ProductWidget>(*screen.m_set).isVisible() && contestant.mood() == k_moodClap);
                return screen.m_bid->isEnabled();
            },
            60'000));
        EXPECT_TRUE(clapped) << product;
        EXPECT_EQ(contestant.mood(), k_moodThink) << product;
        EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_readyLine.text; }))
            << product;
        game.click(*screen.m_bid);
        EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_biddingText; }))
            << product;
        found.push_back(childOf<ProductWidget>(*screen.m_set).product());
        // A bid a dollar below is answered higher, one a dollar above the cents lower, and one of the whole dollars
        // wins.
        const int target = static_cast<int>(found.back()->price);
        for (const auto& [bid, lamp, line] : {std::tuple{target - 1, &screen.m_higherLamp, &screen.m_higherLine},
                                              {target + 1, &screen.m_lowerLamp, &screen.m_lowerLine}}) {
            game.run([&] { childOf<DigitDisplay>(*screen.m_bidPanel).setValue(bid); });
            game.click(*screen.m_bid);
            EXPECT_TRUE((*lamp)->isVisible());
            const std::wstring said(textOf(game.application().expandPlaceholders(line->text)));
            EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == said; }, 10'000)) << bid;
        }
        game.run([&] { childOf<DigitDisplay>(*screen.m_bidPanel).setValue(target); });
        if (product == 0) {
            game.click(*screen.m_bid);
            // The dial goes back to 0 and the product under its cover, so the host says the price that was found.
            const std::wstring said(textOf(game.application().expandPlaceholders(screen.m_productWonLine.text)));
            EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == said; }, 10'000));
            EXPECT_THAT(said, testing::HasSubstr(formatAmount(target)));
            EXPECT_EQ(childOf<DigitDisplay>(*screen.m_bidPanel).getValue(), 0);
            EXPECT_FALSE(childOf<ProductWidget>(*screen.m_set).isVisible());
            EXPECT_TRUE(screen.m_wonMarks[0]->isVisible());
            EXPECT_FALSE(screen.m_wonMarks[1]->isVisible());
        }
    }
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); }, [&] { game.click(*screen.m_bid); });
    EXPECT_EQ(cues.ticks(), 5);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.showed(k_moodWinSmall));
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    const GameResult& result = resultOf(game, screen);
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_EQ(result.cash, std::vector{1000});
    EXPECT_EQ(result.prizes, found);
    EXPECT_TRUE(screen.m_wonMarks[1]->isVisible());
}

TEST(PloverTest, TheHintsKeepToTheirLinesAndLeaveTheDialThePrizeAndTheContestantInSight)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        GameRun game({.language = language});
        auto& screen = game.show<Game_PloverScreen>(game.model().startMiniGame(k_screenPlover));
        ASSERT_TRUE(game.runUntil([&] { return screen.m_bid->isEnabled(); }, 60'000));
        game.click(*screen.m_bid);
        ASSERT_EQ(screen.popups().size(), 2U);
        const auto& dial = childOf<DigitDisplay>(*screen.m_bidPanel);
        std::vector<const FWidget*> controls{screen.m_bid.get()};
        for (std::size_t digit = 0; digit < dial.digitCount(); ++digit)
            controls.push_back(&dial.slot(digit));
        EXPECT_TRUE(hintsStandClear(screen, controls)) << static_cast<int>(language);
        controls.push_back(&childOf<ProductWidget>(*screen.m_set));
        controls.push_back(screen.dialogueBox().get());
        EXPECT_TRUE(hintsLeaveWhole(screen, controls)) << static_cast<int>(language);
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << static_cast<int>(language);
    }
}
