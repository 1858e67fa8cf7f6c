#include "framework/core/FRandom.h"
#include "game/pricing/sanderling/Game_SanderlingScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

TEST(Sanderling, EachRightAnswerHalvesTheBoardAndThePrizeBoxStaysToTheEnd)
{
    for (const std::uint32_t seed : {1U, 2U, 3U, 4U}) {
        FRandom random(seed);
        SanderlingBoard board(random);
        const int prize = board.winningBox();
        std::vector<int> left{k_sanderlingBoxes};
        for (std::size_t answer = 0; answer < k_sanderlingPairs; ++answer) {
            for (const int box : board.removeHalfOfBoxes())
                EXPECT_NE(box, prize) << seed;
            left.push_back(board.boxesLeft());
            EXPECT_FALSE(board.isRemoved(prize)) << seed;
        }
        EXPECT_EQ(left, (std::vector{16, 8, 4, 2})) << seed;

        std::vector<int> kept;
        for (int box = 0; box < k_sanderlingBoxes; ++box)
            if (!board.isRemoved(box))
                kept.push_back(box);
        ASSERT_EQ(kept.size(), 2U) << seed;
        // Picking the other box sends the prize box away, and nothing else is left to go.
        const int other = kept[0] == prize ? kept[1] : kept[0];
        EXPECT_EQ(board.removeAllBut(other), std::vector{prize}) << seed;
        EXPECT_FALSE(board.isRemoved(other));
    }
}

TEST(Sanderling, AnyOfTheSixteenBoxesMayHoldThePrize)
{
    FRandom random(1);
    std::set<int> drawn;
    for (int board = 0; board < 400; ++board)
        drawn.insert(SanderlingBoard(random).winningBox());
    ASSERT_EQ(drawn.size(), 16U);
    EXPECT_EQ(*drawn.begin(), 0);
    EXPECT_EQ(*drawn.rbegin(), 15);
}

TEST(Sanderling, PickingFromTheFullBoardSendsAllTheOthersAway)
{
    FRandom random(7);
    SanderlingBoard board(random);
    const int picked = (board.winningBox() + 5) % k_sanderlingBoxes;
    const std::vector<int> leaving = board.removeAllBut(picked);
    ASSERT_EQ(leaving.size(), 15U);
    EXPECT_EQ(leaving.back(), board.winningBox());
    for (int box = 0; box < k_sanderlingBoxes; ++box)
        EXPECT_EQ(board.isRemoved(box), box != picked) << box;
}

TEST(Sanderling, TheHalfPriceIsHalfTheWholeDollarsRoundedUp)
{
    struct Case {
        float price;
        int shown;
        int half;
    };
    const Case cases[] = {{7.99f, 7, 4},
                          {8.50f, 8, 4},
                          {2.00f, 2, 1},
                          {3.49f, 3, 2},
                          {99.99f, 99, 50},
                          // Below two dollars the halved price is the price itself: hence the rule on the products.
                          {1.99f, 1, 1},
                          {0.59f, 0, 0}};
    for (const Case& c : cases) {
        for (const std::size_t half : {0U, 1U}) {
            const SanderlingPair pair = offerSanderlingPair({c.price, 5.25f}, half);
            EXPECT_EQ(pair.halfPriceItem, half);
            EXPECT_EQ(pair.prices, (std::array{c.shown, 5})) << c.price;
            EXPECT_EQ(pair.offered, (half == 0 ? std::array{c.half, 5} : std::array{c.shown, 3})) << c.price;
        }
    }
}

TEST(Sanderling, ARightAnswerPaysBothPricesAndTheBonusWithoutTheCentsOfTheSum)
{
    EXPECT_EQ(sanderlingPayment({3.99f, 4.49f}), 508);
    EXPECT_EQ(sanderlingPayment({2.50f, 2.50f}), 505);
    EXPECT_EQ(sanderlingPayment({99.99f, 99.99f}), 699);
}

TEST(Sanderling, GlowsAreTheirRectanglesGrownOnEverySide)
{
    EXPECT_EQ(glowAround({100, 200, 200, 230}, 0.15f, 0.4f), (FRect{85, 188, 215, 242}));
    EXPECT_EQ(glowAround({10, 10, 60, 64}, 0.05f, 0.14f), (FRect{7, 2, 62, 71}));
}

/// Plays the real screen, answers as it is told and picks a box.
class SanderlingPlayTest : public testing::Test {
protected:
    explicit SanderlingPlayTest(const GameRun::Options& options = {}) : game(options) {}

    struct Play {
        std::array<bool, k_sanderlingPairs> right;
        int boxesLeft;
        bool pickPrize;
    };

    /// Steps the game until `done`, noting what is heard and how the contestant looks on the way.
    bool until(const std::function<bool()>& done, int timeoutMs) { return watch.until(done, timeoutMs); }

    /// Plays to the end, and checks on the way what each step shows.
    void play(const Play& plan)
    {
        const ContestantWidget& contestant = m_screen.contestantPanel()->contestant();
        int paid = 0;
        for (std::size_t pair = 0; pair < k_sanderlingPairs; ++pair) {
            ASSERT_TRUE(until([&] { return screen().m_choosingItem; }, 120'000)) << pair;
            const std::size_t first = screen().firstItem();
            ASSERT_EQ(first, 2 * pair);
            // Each tag offers its price, with the true one under the cover, while the contestant thinks it over.
            for (std::size_t side = 0; side < 2; ++side) {
                EXPECT_EQ(textOf(m_screen.m_offeredPrices[first + side]->getText()),
                          formatAmount(m_screen.m_offer.offered[side]));
                EXPECT_EQ(textOf(m_screen.m_actualPrices[first + side]->getText()),
                          formatAmount(m_screen.m_offer.prices[side]));
            }
            EXPECT_EQ(contestant.mood(), k_moodThink) << pair;
            EXPECT_TRUE(
                until([&] { return screen().dialogueBox()->typedText() == *m_screen.m_itemPrompt.text; }, 10'000))
                << pair;
            const std::size_t half = screen().m_offer.halfPriceItem;
            const std::size_t pick = first + (plan.right[pair] ? half : 1 - half);
            // A second click, or one on the other cover, does nothing.
            game.click(glow(pick));
            game.click(glow(pick));
            game.click(glow(pick ^ 1U));
            watch.forgetMoods();
            const FText& answer = (plan.right[pair] ? screen().m_rightLine : screen().m_wrongLine).text;
            EXPECT_TRUE(until([&] { return screen().dialogueBox()->typedText() == *answer; }, 30'000)) << pair;
            // The pick's cover and caption slide off its true price as they fade; the other's stay.
            for (const FWidget* cover : {static_cast<const FWidget*>(m_screen.m_covers[pick].get()),
                                         static_cast<const FWidget*>(m_screen.m_captions[pick].get())}) {
                EXPECT_EQ(cover->getAlpha(), 0) << pair;
                EXPECT_EQ(cover->getPosition(), m_screen.m_coverExitSpots[pick]->getPosition()) << pair;
            }
            EXPECT_EQ(m_screen.m_covers[pick ^ 1U]->getAlpha(), 255) << pair;
            EXPECT_TRUE(watch.showed(k_moodAnticipation)) << pair;
            if (plan.right[pair]) {
                paid += sanderlingPayment({items()[first]->price, items()[first + 1]->price});
                // Half the boxes go, to their places off the board, to the contestant's clapping.
                EXPECT_TRUE(watch.showed(k_moodWinSmall)) << pair;
                const int before = boxesLeft();
                ASSERT_TRUE(until([&] { return boxesLeft() < before; }, 60'000)) << pair;
                ASSERT_TRUE(until([&] { return screen().m_choosingItem || screen().m_choosingBox; }, 120'000));
                EXPECT_TRUE(watch.showed(k_moodClap)) << pair;
                for (int box = 0; box < k_sanderlingBoxes; ++box) {
                    if (screen().m_board.isRemoved(box)) {
                        EXPECT_EQ(m_screen.m_boxes[box]->getPosition(), m_screen.m_boxExitSpots[box]->getPosition())
                            << pair << ", box " << box;
                    }
                }
            }
        }

        ASSERT_TRUE(until([&] { return screen().m_choosingBox; }, 120'000));
        // Thinking on the way to the boxes, and hard once they are offered.
        EXPECT_TRUE(watch.showed(k_moodThink));
        EXPECT_EQ(contestant.mood(), k_moodThinkHard);
        EXPECT_TRUE(until([&] { return screen().dialogueBox()->typedText() == *m_screen.m_boxPrompt.text; }, 10'000));
        const SanderlingBoard& board = screen().m_board;
        EXPECT_EQ(board.boxesLeft(), plan.boxesLeft);
        EXPECT_FALSE(board.isRemoved(board.winningBox()));
        EXPECT_EQ(screen().paidAtOnce(), paid);
        EXPECT_EQ(winnings() - winningsBefore, paid);

        int loser = -1;
        for (int box = 0; box < k_sanderlingBoxes; ++box) {
            if (board.isRemoved(box)) {
                game.click(boxGlow(box));
                EXPECT_TRUE(screen().m_choosingBox) << box;
            } else if (box != board.winningBox() && loser < 0) {
                loser = box;
            }
        }
        const int picked = plan.pickPrize ? board.winningBox() : loser;
        game.click(boxGlow(picked));
        game.click(boxGlow(picked));
        ASSERT_TRUE(until([&] { return screen().isFinished(); }, 120'000));
        EXPECT_EQ(winnings() - winningsBefore, paid);
        EXPECT_EQ(screen().paidAtOnce(), paid);

        // A flash hides the cut to the box, seen close, whose lid and number lift off and fade; under it the prize
        // rises, or nothing is.
        EXPECT_TRUE(flashed);
        EXPECT_TRUE(m_screen.m_closeUp->isVisible());
        EXPECT_EQ(m_screen.m_closeUpLid->getPosition(), m_screen.m_lidEndSpot->getPosition());
        EXPECT_EQ(m_screen.m_closeUpNumber->getPosition(), m_screen.m_numberEndSpot->getPosition());
        EXPECT_EQ(m_screen.m_closeUpLid->getAlpha(), 0);
        EXPECT_EQ(m_screen.m_closeUpNumber->getAlpha(), 0);
        EXPECT_EQ(m_screen.m_prizeImage->isVisible(), plan.pickPrize);
        if (plan.pickPrize) {
            EXPECT_EQ(m_screen.m_prizeImage->getPosition(), m_screen.m_prizeEndSpot->getPosition());
        }
        // A cover off for each pair, the boxes going for each right answer and at the pick, a flash and a lid.
        const auto rights = static_cast<int>(std::ranges::count(plan.right, true));
        EXPECT_EQ(watch.heard.count(m_screen.m_coverSound), static_cast<int>(k_sanderlingPairs));
        EXPECT_EQ(watch.heard.count(m_screen.m_fallSound), rights + 1);
        EXPECT_EQ(watch.heard.count(m_screen.m_flashSound), 1);
        EXPECT_EQ(watch.heard.count(m_screen.m_lidSound), 1);
    }

    /// Looks at the hint of each pair, which must leave the pair's items, tags and covers in sight, and answers
    /// rightly.
    void expectHintsInSight()
    {
        for (std::size_t pair = 0; pair < k_sanderlingPairs; ++pair) {
            ASSERT_TRUE(game.runUntil([&] { return screen().m_choosingItem; }, 120'000)) << pair;
            const std::size_t first = screen().firstItem();
            EXPECT_TRUE(hintsStandClear(screen(), {&glow(first), &glow(first + 1)})) << pair;
            std::vector<const FWidget*> seen{screen().dialogueBox().get()};
            for (const std::size_t item : {first, first + 1}) {
                seen.push_back(m_screen.m_itemWidgets[item].get());
                seen.push_back(m_screen.m_offeredPrices[item].get());
                seen.push_back(m_screen.m_covers[item].get());
            }
            EXPECT_TRUE(hintsLeaveWhole(screen(), seen)) << pair;
            EXPECT_TRUE(hintsLeaveTheContestant(screen())) << pair;
            game.click(glow(first + halfPriceItem()));
            EXPECT_TRUE(game.runUntil([&] { return !screen().m_choosingItem; }, 30'000)) << pair;
        }
    }

    Game_SanderlingScreen& screen() const { return m_screen; }
    const ProductList& items() const { return m_screen.m_items; }
    const FWidget& glow(std::size_t item) const { return m_screen.m_itemGlows.at(item)->button(); }
    const FWidget& boxGlow(int box) const { return m_screen.m_boxGlows.at(static_cast<std::size_t>(box))->button(); }
    int winnings() const { return m_screen.activePlayer()->lifetimeWinnings(); }
    bool isChoosingItem() const { return m_screen.m_choosingItem; }
    std::size_t halfPriceItem() const { return m_screen.m_offer.halfPriceItem; }
    int boxesLeft() const { return m_screen.m_board.boxesLeft(); }

    GameRun game;
    bool flashed = false;

private:
    Game_SanderlingScreen& m_screen = game.show<Game_SanderlingScreen>(game.model().startMiniGame(k_screenSanderling));

protected:
    Watch watch{game, m_screen, [this] { flashed = flashed || m_screen.m_flash->getAlpha() == 255; }};
    const int winningsBefore = winnings();
};

TEST_F(SanderlingPlayTest, NoRightAnswerLeavesAllSixteenAndAnEmptyBoxFilesNothing)
{
    play({{false, false, false}, 16, false});
    const GameResult& result = *screen().result();
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.grade, Grade::k_loss);
    EXPECT_TRUE(result.cash.empty());
    EXPECT_TRUE(result.prizes.empty());
}

TEST_F(SanderlingPlayTest, OneRightAnswerLeavesEightAndThePrizeBoxFilesTheCash)
{
    play({{false, true, false}, 8, true});
    const GameResult& result = *screen().result();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_EQ(result.cash, std::vector{10'000});
    EXPECT_TRUE(result.prizes.empty());
}

TEST_F(SanderlingPlayTest, ThreeRightAnswersLeaveTwoAndPayEachPairAtOnce)
{
    play({{true, true, true}, 2, true});
    EXPECT_EQ(screen().result()->cash, std::vector{k_sanderlingPrize});
}

TEST_F(SanderlingPlayTest, AClickDuringAPauseUncoversNothingAndTheSameClickCountsAfterIt)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosingItem(); }, 120'000));
    game.run([&] { game.application().setPaused(true); });
    game.click(glow(0));
    EXPECT_TRUE(isChoosingItem());
    game.run([&] { game.application().setPaused(false); });
    game.click(glow(0));
    EXPECT_FALSE(isChoosingItem());
}

TEST_F(SanderlingPlayTest, ARightAnswerShowsTheBoardBeforeBoxesLeaveAndAWrongOneGoesStraightOn)
{
    const auto onBoard = [&] { return screen().getCurrentView() == screen().getView(1); };
    ASSERT_TRUE(game.runUntil([&] { return isChoosingItem(); }, 120'000));
    game.click(glow(1 - halfPriceItem()));
    bool sawBoard = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            sawBoard = sawBoard || onBoard();
            return isChoosingItem();
        },
        120'000));
    EXPECT_FALSE(sawBoard) << "the board was shown after a wrong answer";
    EXPECT_EQ(boxesLeft(), 16);

    game.click(glow(2 + halfPriceItem()));
    ASSERT_TRUE(game.runUntil([&] { return boxesLeft() < 16; }, 120'000));
    EXPECT_TRUE(onBoard());
}

class SanderlingLanguageTest : public SanderlingPlayTest, public testing::WithParamInterface<Language> {
protected:
    SanderlingLanguageTest() : SanderlingPlayTest({.language = GetParam()}) {}
};

TEST_P(SanderlingLanguageTest, TheHintOfEachPairLeavesItsTagsAndTheContestantInSight)
{
    expectHintsInSight();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SanderlingLanguageTest,
                         testing::Values(Language::k_english, Language::k_french));
