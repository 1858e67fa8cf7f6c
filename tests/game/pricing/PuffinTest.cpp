#include "framework/core/FRandom.h"
#include "game/pricing/puffin/Game_PuffinScreen.h"
#include "game/pricing/puffin/PuffinBoard.h"
#include "game_harness/Cues.h"
#include "game_harness/Hints.h"

#include <gtest/gtest.h>

#include <set>

TEST(Puffin, OnlyTheFlipsThatShowTheTruePriceWin)
{
    constexpr int k_starts[] = {5467, 4576, 5476};
    for (unsigned swapped = 1; swapped <= 3; ++swapped) {
        PuffinBoard board(4567, swapped);
        EXPECT_EQ(board.shownPrice(), k_starts[swapped - 1]);

        // Through all four boards, and back to the first.
        int wins = 0;
        for (const std::size_t pair : {0, 1, 0, 1}) {
            board.flip(pair);
            EXPECT_EQ(board.isRight(), board.shownPrice() == 4567);
            EXPECT_EQ(board.canConfirm(), board.shownPrice() != k_starts[swapped - 1]);
            wins += board.isRight();
        }
        EXPECT_EQ(wins, 1);
    }
}

TEST(Puffin, EveryDealStartsWithTheLeftTheRightOrBothPairsTheWrongWayRound)
{
    FRandom random(1);
    std::set<std::string> starts;
    for (int deal = 0; deal < 100; ++deal) {
        const PuffinBoard board = PuffinBoard::deal(4567, random);
        starts.insert(std::to_string(board.startedSwapped(0)) + std::to_string(board.startedSwapped(1)));
    }
    EXPECT_EQ(starts, (std::set<std::string>{"10", "01", "11"}));
}

/// Plays the real screen, flipping a pair by a click on it. A friend of the screen.
class PuffinPlayTest : public testing::Test {
protected:
    explicit PuffinPlayTest(const GameRun::Options& options = {}) : game(options) { EXPECT_TRUE(awaitFlips()); }

    bool awaitFlips()
    {
        return game.runUntil([&] { return screen.m_flipsOffered && screen.m_confirm->isVisible(); }, 90'000);
    }

    void flip(std::size_t pair)
    {
        const FWidget& spot = *screen.m_pairSpots[pair];
        game.click(spot.mapToScreen(spot.getCenter()));
        // A click while the pair turns over does nothing.
        game.advance(100);
        game.click(spot.mapToScreen(spot.getCenter()));
        ASSERT_TRUE(awaitFlips());
    }

    const PuffinBoard& board() const { return screen.m_board; }
    bool flipsOffered() const { return screen.m_flipsOffered; }

    GameRun game;
    Game_PuffinScreen& screen = game.show<Game_PuffinScreen>(game.model().startMiniGame(k_screenPuffin));
};

// A pair turns over edge-on and back, the host naming the flip, and lands with a sound, its card on the other face,
// its lever at the other end and its digits in the flipped colour; flipped again, all of it comes back. The
// contestant thinks while flipping, and waits on the price under the cover, which slides nearly all the way down.
TEST_F(PuffinPlayTest, AFlipTurnsThePairOverOntoItsOtherFaceAndLeverAndTheCoverSlidesDownForThePrice)
{
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    EXPECT_EQ(contestant.mood(), k_moodThink);
    const FImage& card = *screen.m_cards[0];
    const FRect cardHome = card.getRect();
    const auto expectShown = [&](bool flipped) {
        EXPECT_EQ(card.getImage(), screen.m_cardFaces[flipped]) << flipped;
        EXPECT_EQ(card.getRect(), cardHome) << flipped;
        EXPECT_EQ(screen.m_levers[0]->getPosition(), screen.m_leverEnds[flipped]->getPosition()) << flipped;
        for (const std::size_t place : {0, 1})
            EXPECT_EQ(screen.m_shownDigits[place]->getColor() == k_white, !flipped) << flipped << ", " << place;
    };
    expectShown(false);
    for (const bool flipped : {true, false}) {
        game.click(screen.m_pairSpots[0]->mapToScreen(screen.m_pairSpots[0]->getCenter()));
        int narrowest = card.getWidth();
        ASSERT_TRUE(game.runUntil(
            [&] {
                narrowest = std::min(narrowest, card.getWidth());
                return flipsOffered();
            },
            10'000));
        EXPECT_LE(narrowest, 2) << flipped;
        EXPECT_EQ(game.application().sound().lastEffect(), screen.m_landingSound) << flipped;
        expectShown(flipped);
        EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_flipTexts[0]; }))
            << flipped;
    }

    const FPoint coverFrom = screen.m_cover->getPosition();
    flip(0);
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); }, [&] { game.click(*screen.m_confirm); });
    EXPECT_TRUE(cues.showed(k_moodAnticipation));
    EXPECT_EQ(screen.m_cover->getPosition(), coverFrom + FPoint(0, screen.m_cover->getHeight() * 95 / 100));
}

class PuffinLanguageTest : public PuffinPlayTest, public testing::WithParamInterface<Language> {
protected:
    PuffinLanguageTest() : PuffinPlayTest({.language = GetParam()}) {}
};

TEST_P(PuffinLanguageTest, TheHintsLeaveThePairsTheConfirmThePrizeTheHostAndTheContestant)
{
    EXPECT_TRUE(
        hintsStandClear(screen, {screen.m_pairSpots[0].get(), screen.m_pairSpots[1].get(), screen.m_confirm.get()}));
    EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_prize.get(), screen.dialogueBox().get()}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PuffinLanguageTest, testing::Values(Language::k_english, Language::k_french));

class PuffinAnswerTest : public PuffinPlayTest, public testing::WithParamInterface<bool> {};

TEST_P(PuffinAnswerTest, ThePriceMayOnlyBeGivenOnceItDiffersFromTheStart)
{
    EXPECT_FALSE(screen.m_confirm->isEnabled());
    flip(0);
    EXPECT_TRUE(board().isFlipped(0));
    EXPECT_TRUE(screen.m_confirm->isEnabled());
    flip(0);
    EXPECT_FALSE(board().isFlipped(0));
    EXPECT_FALSE(screen.m_confirm->isEnabled());

    const bool right = GetParam();
    for (std::size_t pair = 0; pair < PuffinBoard::k_pairs; ++pair) {
        // Both pairs start swapped, or one does: the other pair, or the first alone, is the wrong answer.
        const bool bothSwapped = board().startedSwapped(0) && board().startedSwapped(1);
        const bool wrongFlip = bothSwapped ? pair == 0 : !board().startedSwapped(pair);
        if (right ? board().startedSwapped(pair) : wrongFlip)
            flip(pair);
    }
    EXPECT_EQ(board().isRight(), right);
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); }, [&] { game.click(*screen.m_confirm); });
    // The host's last line is still on its way as the result is filed.
    const FText& last = (right ? screen.m_wonLine : screen.m_lostLine).text;
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *last; }, 10'000));
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 90'000));
    EXPECT_EQ(cues.ticks(), right ? 5 : 0);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.endedBig(right));
    const GameResult& result = *screen.result();
    EXPECT_EQ(result.won, right);
    EXPECT_EQ(result.grade, right ? Grade::k_neutral : Grade::k_loss);
    EXPECT_EQ(result.prizes.size(), right ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(RightAndWrong, PuffinAnswerTest, testing::Bool());
