#include "game/model/products/ProductScript.h"
#include "game/pricing/godwit/Game_GodwitScreen.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Watch.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace testing;

namespace {

using Comment = GodwitBoard::Comment;
constexpr Comment k_good = Comment::k_good;
constexpr Comment k_bad = Comment::k_bad;

} // namespace

TEST(GodwitTest, SixOffInAllStillWinsAndSevenLosesAtOnce)
{
    struct Case {
        std::vector<int> guesses;
        std::vector<Comment> comments;
        bool won;
        int tokens;
    };
    // The digits after the first are 5, 7, 6 and 8.
    const Case cases[] = {
        {{5, 7, 6, 8}, {k_good, k_good, k_good, k_good}, true, 7},
        {{8, 4, 6, 8}, {k_good, k_bad, k_good, k_good}, true, 1},
        // The host judges the last guess as if it had cost twice as much: a won car, and a sorry face.
        {{5, 7, 6, 4}, {k_good, k_good, k_good, k_bad}, true, 3},
        {{8, 4, 7}, {k_good, k_bad, k_bad}, false, 0},
        {{1, 1}, {k_bad, k_bad}, false, -3},
    };
    for (const Case& test : cases) {
        GodwitBoard board(35768);
        std::vector<Comment> comments;
        for (const int guess : test.guesses) {
            ASSERT_FALSE(board.isLost());
            comments.push_back(board.guess(guess));
        }
        EXPECT_EQ(comments, test.comments) << PrintToString(test.guesses);
        EXPECT_EQ(board.isWon(), test.won) << PrintToString(test.guesses);
        EXPECT_EQ(board.isLost(), !test.won) << PrintToString(test.guesses);
        EXPECT_EQ(board.tokens(), test.tokens) << PrintToString(test.guesses);
    }
}

TEST(GodwitTest, OnlyACarWithNoZeroAfterItsFirstDigitCanBePlayed)
{
    const std::tuple<float, ProductCategory, bool> cases[] = {
        {13465, k_categoryCar, true},     {10465, k_categoryCar, false}, {13460, k_categoryCar, false},
        {12999.6f, k_categoryCar, false}, {9999, k_categoryCar, false},  {13465, k_categoryGoods, false},
    };
    for (const auto& [price, category, fits] : cases) {
        Product car;
        car.price = price;
        car.category = category;
        EXPECT_EQ(fitsScriptRule(k_scriptGodwit, k_linePrizes, {makeHandle<const Product>(car)}), fits) << price;
    }
}

/// A friend of the screen.
class GodwitPlayTest : public Test {
protected:
    bool awaitQuestion()
    {
        return game.runUntil([&] { return screen.m_asking || screen.isFinished(); }, 90'000) && screen.m_asking;
    }

    void keyIn(int digit) { game.click(*screen.m_numberButtons[static_cast<std::size_t>(digit - 1)]); }
    int nextDigit() const { return screen.m_board.digit(screen.m_board.place()); }
    int digitAt(std::size_t place) const { return screen.m_board.digit(place); }
    const std::wstring& shownCount() const { return *screen.m_tokenCountLabel->getText(); }
    const ProductRef& car() const { return screen.m_prizeProduct; }
    const FWidget& caption() const { return *screen.m_boardCaption; }
    bool asking() const { return screen.m_asking; }

    GameRun game;
    Game_GodwitScreen& screen = game.show<Game_GodwitScreen>(game.model().startMiniGame(k_screenGodwit));
};

// The board carries the car's price, digit by digit, under the shutters. The tokens join the contestant's panel,
// counted out one sound at a time; each shutter lifts onto the rail to a sound and is put away for the next question,
// asked in its own words while the contestant thinks; the contestant waits on each reveal and answers its comment: a
// smile when exact, a clap when close, a sulk when far, and joy at the last.
TEST_F(GodwitPlayTest, TheShuttersLiftOffThePriceOneByOneAndTheContestantAnswersEachReveal)
{
    for (std::size_t place = 0; place < GodwitBoard::k_places; ++place)
        EXPECT_EQ(screen.m_digitImages[place]->getImage(),
                  screen.m_digitPictures[static_cast<std::size_t>(digitAt(place))])
            << place;
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    Watch watch(game, screen);
    const std::array<int, 4> offs{0, 1, 3, 0};
    const std::array<Mood, 4> answers{k_moodWinSmall, k_moodClap, k_moodLoseSmall, k_moodWinBig};
    for (std::size_t question = 0; question < offs.size(); ++question) {
        ASSERT_TRUE(watch.until([&] { return asking(); })) << question;
        if (question == 0) {
            EXPECT_TRUE(screen.m_timesLabel->isVisible());
            EXPECT_EQ(textOf(screen.m_timesLabel->getText()), L"x");
            // A sound for each token counted out, and one for the first shutter.
            EXPECT_EQ(watch.heard.count(screen.m_tokenSound), GodwitBoard::k_tokens);
            EXPECT_EQ(watch.heard.count(screen.m_coverSound), 1);
        }
        for (std::size_t cover = 0; cover < GodwitBoard::k_places; ++cover)
            EXPECT_EQ(screen.m_covers[cover]->isVisible(), cover > question) << question << ", " << cover;
        EXPECT_EQ(contestant.mood(), k_moodThink) << question;
        EXPECT_TRUE(watch.until([&] { return screen.dialogueBox()->typedText() == *screen.m_askLines[question].text; }))
            << question;
        const int digit = nextDigit();
        const FHandle<FImage>& shutter = screen.m_covers[question + 1];
        watch.forgetMoods();
        keyIn(digit + offs[question] <= 9 ? digit + offs[question] : digit - offs[question]);
        ASSERT_TRUE(watch.until([&] {
            return shutter->getPosition() == screen.m_digitSpots[question + 1]->getPosition();
        })) << question;
        ASSERT_TRUE(watch.until([&] { return watch.showed(answers[question]); })) << question;
        // The comment's own face, straight after the wait: the joy at the last comes with its comment.
        EXPECT_THAT(watch.moods(), ElementsAre(k_moodAnticipation, answers[question])) << question;
    }
    ASSERT_TRUE(watch.until([&] { return screen.isFinished(); }));
    EXPECT_FALSE(screen.m_timesLabel->isVisible());
}

TEST_F(GodwitPlayTest, FourExactGuessesFileACopyOfTheCarAtItsPricePlusSix)
{
    const float price = car()->price;
    for (int guess = 0; guess < 4; ++guess) {
        ASSERT_TRUE(awaitQuestion());
        EXPECT_EQ(shownCount(), L"7");
        keyIn(nextDigit());
    }
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    EXPECT_TRUE(screen.result()->won);
    // Even four exact guesses are a plain win.
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    ASSERT_THAT(screen.result()->prizes, SizeIs(1));
    EXPECT_EQ(screen.result()->prizes[0]->id, car()->id);
    EXPECT_EQ(screen.result()->prizes[0]->price, price + 6);
    // The show's own car, which the next play offers, keeps its price.
    EXPECT_EQ(car()->price, price);
}

TEST_F(GodwitPlayTest, SixOffInAllWinsTheCarAtItsPlainPriceWithNoTokenToSpare)
{
    const float price = car()->price;
    for (const int off : {3, 3, 0, 0}) {
        ASSERT_TRUE(awaitQuestion());
        const int digit = nextDigit();
        keyIn(digit + off <= 9 ? digit + off : digit - off);
    }
    // The one token left is the one that had to be kept: none was spared.
    ASSERT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_wonLine.text; }, 60'000));
    EXPECT_THAT(*screen.m_wonLine.text, Not(HasSubstr(L"spare")));
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    EXPECT_TRUE(screen.result()->won);
    ASSERT_THAT(screen.result()->prizes, SizeIs(1));
    EXPECT_EQ(screen.result()->prizes[0]->price, price);
}

TEST_F(GodwitPlayTest, AMissOnTheLastDigitIsCountedOffBeforeTheCarIsWon)
{
    const float price = car()->price;
    for (const int off : {0, 0, 0, 2}) {
        ASSERT_TRUE(awaitQuestion());
        const int digit = nextDigit();
        keyIn(digit + off <= 9 ? digit + off : digit - off);
    }
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    EXPECT_EQ(shownCount(), L"5");
    ASSERT_TRUE(screen.result()->won);
    ASSERT_THAT(screen.result()->prizes, SizeIs(1));
    EXPECT_EQ(screen.result()->prizes[0]->price, price + 4);
}

TEST_F(GodwitPlayTest, TheRailsCaptionMakesWayForEachLiftedShutterAndComesBackWhenItIsPutAway)
{
    for (int guess = 0; guess < 2; ++guess) {
        ASSERT_TRUE(awaitQuestion());
        EXPECT_TRUE(game.runUntil([&] { return caption().getAlpha() == 255; }, 1000)) << guess;
        keyIn(nextDigit());
        EXPECT_TRUE(game.runUntil([&] { return caption().getAlpha() == 0; }, 10'000)) << guess;
        EXPECT_FALSE(asking());
    }
}

TEST_F(GodwitPlayTest, EachMissIsCountedOffTheTokens)
{
    ASSERT_TRUE(awaitQuestion());
    const int digit = nextDigit();
    keyIn(digit == 9 ? 7 : digit + 2);
    // The host names the difference: two off.
    const std::wstring said(textOf(game.application().expandPlaceholders(screen.m_differenceLines[1].text)));
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == said; }, 10'000));
    ASSERT_TRUE(awaitQuestion());
    EXPECT_EQ(shownCount(), L"5");
}

TEST_F(GodwitPlayTest, TwoGuessesFourOffLoseTheCarWithoutATick)
{
    const auto farOff = [&] { return nextDigit() <= 5 ? 9 : 1; };
    ASSERT_TRUE(awaitQuestion());
    keyIn(farOff());
    ASSERT_TRUE(awaitQuestion());
    const int digit = farOff();
    const Cues cues = watchCues(
        game, screen, [&] { return screen.isFinished(); }, [&] { keyIn(digit); });
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_EQ(cues.applauseAfterASecond, 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    ASSERT_TRUE(screen.result());
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_THAT(screen.result()->prizes, IsEmpty());
    // Three digits stay covered, and the host names the whole price.
    const std::wstring price = formatAmount(car()->roundedPrice());
    EXPECT_TRUE(game.runUntil(
        [&] { return std::wstring(screen.dialogueBox()->typedText()).find(price) != std::wstring::npos; }, 10'000));
}
