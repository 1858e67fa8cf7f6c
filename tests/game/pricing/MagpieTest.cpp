#include "game/pricing/magpie/Game_MagpieScreen.h"
#include "game/pricing/magpie/MagpieRules.h"
#include "game_harness/Cues.h"
#include "game_harness/Draws.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "support/Changes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

TEST(MagpieTest, TwoDollarsOffStillWinsEitherWay)
{
    const std::pair<int, Grade> cases[] = {
        {0, Grade::k_win}, {50, Grade::k_win}, {51, Grade::k_neutral}, {200, Grade::k_neutral}, {201, Grade::k_loss}};
    for (const auto& [off, grade] : cases) {
        for (const int guess : {1030 - off, 1030 + off}) {
            const MagpieVerdict verdict = judgeMagpie(guess, 1030);
            EXPECT_EQ(verdict.grade, grade) << guess;
            EXPECT_EQ(verdict.differenceInCents, off);
        }
    }
}

/// Plays the real screen, each guess off by what a test says. A friend of the screen.
class MagpiePlayTest : public testing::Test {
protected:
    explicit MagpiePlayTest(const GameRun::Options& options = {}) : game(options) {}

    /// The four guesses, then the bill to the end, watched from the last guess on.
    Cues guess(const std::array<int, k_magpieItems>& centsOff)
    {
        const auto guessItem = [&](std::size_t item) {
            EXPECT_TRUE(game.runUntil([&] { return screen.m_current == item && dial().isEnabled(); }, 90'000));
            if (item == 0) {
                // Nothing dialled is no guess: the host says so and the same item waits.
                game.click(*screen.m_confirm);
                EXPECT_TRUE(game.runUntil([&] { return !screen.dialogueBox()->isTyping(); }, 10'000));
                EXPECT_EQ(screen.dialogueBox()->typedText(), *screen.m_zeroText);
                EXPECT_TRUE(dial().isEnabled());
                EXPECT_TRUE(screen.m_confirm->isVisible());
                EXPECT_EQ(screen.m_current, 0u);
            }
            game.run([&] { dial().setValue(price(item) + centsOff[item]); });
            game.click(*screen.m_confirm);
        };
        for (std::size_t item = 0; item + 1 < k_magpieItems; ++item)
            guessItem(item);
        const Cues cues = watchCues(
            game, screen, [&] { return screen.result().has_value(); }, [&] { guessItem(k_magpieItems - 1); });
        EXPECT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 90'000));
        return cues;
    }

    /// Waits for the item's dial, looks at its hints, and guesses its price.
    void expectHintsInSight(std::size_t item)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_current == item && dial().isEnabled(); }, 90'000));
        ASSERT_EQ(screen.popups().size(), 3U);
        EXPECT_TRUE(hintsStandClear(screen, {screen.m_confirm.get()})) << item;
        std::vector<const FWidget*> seen{screen.item().window.get(), screen.dialogueBox().get()};
        for (std::size_t digit = 0; digit < 3; ++digit)
            seen.push_back(&dial().slot(digit));
        EXPECT_TRUE(hintsLeaveWhole(screen, seen)) << item;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << item;
        game.run([&] { dial().setValue(price(item)); });
        game.click(*screen.m_confirm);
    }

    DigitDisplay& dial() const { return *screen.item().dial; }
    std::size_t current() const { return screen.m_current; }
    int price(std::size_t item) const { return screen.m_items.at(item).product->priceInCents(); }
    int winnings() const { return screen.activePlayer()->lifetimeWinnings(); }
    int prize() const { return k_magpiePrizes[screen.m_prizeIndex]; }
    /// How the host asks for each item, in their order.
    static const std::vector<SpokenLine>& questionsOf(const Game_MagpieScreen& play) { return play.m_questions; }
    static std::wstring shownCents(int cents) { return Game_MagpieScreen::formatShownCents(cents); }

    GameRun game;
    Game_MagpieScreen& screen = game.show<Game_MagpieScreen>(game.model().startMiniGame(k_screenMagpie));
    const int winningsBefore = winnings();
};

TEST_F(MagpiePlayTest, TwoDollarsOverWinsTheCashAndTheWholeDollarsOfTheGroceries)
{
    const Cues cues = guess({0, 120, 0, 80});
    EXPECT_EQ(cues.ticks(), 5);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    const GameResult& result = *screen.result();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_EQ(result.cash, std::vector{prize()});
    EXPECT_TRUE(result.prizes.empty());
    EXPECT_EQ(result.figures, std::vector{200});
    // The amount is on the board; said as "$2.00 off" it would sound like a discount, and "$0.00" for a perfect bill.
    EXPECT_THAT(cues.lines, testing::Contains(L"Within two dollars! The hoard is yours, and the shopping too!"));
    EXPECT_EQ(*screen.m_priceTotal->getText(), shownCents(200));
    int groceries = 0;
    for (std::size_t item = 0; item < k_magpieItems; ++item)
        groceries += price(item) / 100;
    EXPECT_EQ(winnings() - winningsBefore, groceries);
    EXPECT_EQ(screen.paidAtOnce(), groceries);
}

// Each item is guessed under its open shutter and tag, which close again after the guess. The bill opens them one by
// one to stay, adding each price to the running total while the contestant waits on the next, and the total gives way
// to the difference under the win's banner.
TEST_F(MagpiePlayTest, TheBillOpensItemByItemAddsUpAsItGoesAndEndsUnderItsBanner)
{
    const auto isOpen = [&](std::size_t item) {
        return screen.m_shutters[item]->getPosition() == FPoint{0, -screen.m_shutters[item]->getHeight()} &&
               screen.m_tags[item]->getPosition() == FPoint{0, screen.m_tags[item]->getHeight()};
    };
    const auto isClosed = [&](std::size_t item) {
        return screen.m_shutters[item]->getPosition() == FPoint{} && screen.m_tags[item]->getPosition() == FPoint{};
    };
    // The shutters slide and the tags flip as they open for each guess, and again as they close after it.
    EffectsHeard heard(game.application().sound());
    for (std::size_t item = 0; item < k_magpieItems; ++item) {
        ASSERT_TRUE(game.runUntil(
            [&] {
                heard.look();
                return current() == item && dial().isEnabled();
            },
            90'000));
        EXPECT_TRUE(isOpen(item)) << item;
        EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodThink) << item;
        for (std::size_t before = 0; before < item; ++before)
            EXPECT_TRUE(isClosed(before)) << before << " at " << item;
        game.run([&] { dial().setValue(price(item) + (item == 1 ? 120 : 0)); });
        game.click(*screen.m_confirm);
    }

    EXPECT_EQ(heard.count(screen.m_slideSound), 2 * static_cast<int>(k_magpieItems) - 1);
    EXPECT_EQ(heard.count(screen.m_flipSound), 2 * static_cast<int>(k_magpieItems) - 1);

    std::vector<std::wstring> totals;
    bool waitedBetween = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            const auto text = screen.m_priceTotal->getText();
            const std::wstring shown = text ? *text : L"";
            if (!shown.empty())
                noteChange(totals, shown);
            waitedBetween = waitedBetween ||
                            (totals.size() == 1 && screen.contestantPanel()->contestant().mood() == k_moodAnticipation);
            return screen.result().has_value();
        },
        90'000));
    std::vector<std::wstring> expected;
    for (int item = 0, cents = 0; item < static_cast<int>(k_magpieItems); ++item)
        expected.push_back(shownCents(cents += price(item)));
    expected.push_back(shownCents(120));
    EXPECT_EQ(totals, expected);
    EXPECT_TRUE(waitedBetween);
    for (std::size_t item = 0; item < k_magpieItems; ++item)
        EXPECT_TRUE(isOpen(item)) << item;
    EXPECT_TRUE(screen.m_winBanner->isVisible());
    EXPECT_FALSE(screen.m_lossBanner->isVisible());
}

TEST_F(MagpiePlayTest, ACentMoreLosesAndPaysNothing)
{
    const Cues cues = guess({1, 100, 0, 100});
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    EXPECT_LT(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    const GameResult& result = *screen.result();
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.grade, Grade::k_loss);
    EXPECT_TRUE(result.cash.empty());
    EXPECT_EQ(result.figures, std::vector{201});
    EXPECT_THAT(cues.lines, testing::Contains(L"Off by $2.01, I'm afraid. The magpie keeps her savings."));
    EXPECT_EQ(winnings(), winningsBefore);
    EXPECT_TRUE(screen.m_lossBanner->isVisible());
    EXPECT_FALSE(screen.m_winBanner->isVisible());
}

/// At every item, the first as much as the others.
TEST_F(MagpiePlayTest, TheConfirmHumsOnceEachTimeThePointerComesOntoIt)
{
    const auto lastEffect = [&] { return game.application().sound().lastEffect(); };
    // A sound that no pointer plays, to tell what comes after it.
    const auto playMark = [&] { game.run([&] { game.application().sound().playSoundEffect(screen.m_slideSound); }); };
    for (std::size_t item = 0; item < k_magpieItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return current() == item && dial().isEnabled(); }, 90'000));
        const FPoint onConfirm = screen.m_confirm->screenRect().center();
        game.movePointer({10, 10});
        for (int visit = 0; visit < 2; ++visit) {
            playMark();
            game.movePointer(onConfirm);
            EXPECT_EQ(lastEffect(), screen.m_hoverSound) << item << ", " << visit;
            playMark();
            game.movePointer(onConfirm + FPoint{3, 0});
            EXPECT_EQ(lastEffect(), screen.m_slideSound) << item << ", " << visit;
            game.movePointer({10, 10});
        }
        game.run([&] { dial().setValue(price(item)); });
        game.click(*screen.m_confirm);
    }
}

TEST_F(MagpiePlayTest, TheTwoMiddleItemsAreNeverAskedForInTheSameWords)
{
    for (int play = 0; play < 12; ++play) {
        FHandle<Game_MagpieScreen> again;
        game.run([&] { again = makeHandle<Game_MagpieScreen>(); });
        ASSERT_EQ(questionsOf(*again).size(), k_magpieItems);
        EXPECT_NE(questionsOf(*again)[1].voice.get(), questionsOf(*again)[2].voice.get()) << play;
    }
}

TEST_F(MagpiePlayTest, TheContestantStepsOutOfTheCloseViewsOfTheItemsAndBackForTheShop)
{
    const FPoint home = screen.contestantPanel()->getPosition();
    for (std::size_t item = 0; item < k_magpieItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return current() == item && dial().isEnabled(); }, 90'000)) << item;
        const FRect contestant = screen.contestantPanel()->screenRect().intersected(FRect::at({0, 0}, k_screenSize));
        for (std::size_t other = 0; other < k_magpieItems; ++other)
            for (const FWidget* part : {static_cast<const FWidget*>(screen.m_windows[other].get()),
                                        static_cast<const FWidget*>(screen.m_tags[other].get())})
                EXPECT_TRUE(contestant.intersected(part->screenRect()).isEmpty())
                    << "item " << item << " over " << part->describe() << " of item " << other;
        game.run([&] { dial().setValue(price(item)); });
        game.click(*screen.m_confirm);
    }
    // For the bill the whole shop is in view, and the contestant beside it.
    EXPECT_TRUE(game.runUntil([&] { return screen.result().has_value(); }, 90'000));
    EXPECT_EQ(screen.contestantPanel()->getPosition(), home);
}

class MagpieDrawTest : public testing::Test {
protected:
    static int prizeOf(const Game_MagpieScreen& screen) { return k_magpiePrizes.at(screen.m_prizeIndex); }
};

// The amount is drawn afresh each play from the three the host has lines for.
TEST_F(MagpieDrawTest, TheCashAtStakeIsOneOfThreeAmounts)
{
    EXPECT_EQ(drawnOverSeeds<Game_MagpieScreen>(k_screenMagpie, 12, prizeOf), (std::set{2500, 5000, 7500}));
}

class MagpieLanguageTest : public MagpiePlayTest, public testing::WithParamInterface<Language> {
protected:
    MagpieLanguageTest() : MagpiePlayTest({.language = GetParam()}) {}
};

TEST_P(MagpieLanguageTest, TheHintsLeaveTheDialTheItemAndTheContestantInSight)
{
    for (std::size_t item = 0; item < k_magpieItems; ++item)
        expectHintsInSight(item);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MagpieLanguageTest, testing::Values(Language::k_english, Language::k_french));
