#include "game/pricing/osprey/Game_OspreyScreen.h"
#include "game/pricing/osprey/OspreyRules.h"
#include "game/widgets/BackgroundLights.h"
#include "game_harness/Cues.h"
#include "game_harness/Draws.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"

#include <gtest/gtest.h>

namespace {

ProductRef productOn(const Game_OspreyScreen& screen, std::size_t item)
{
    for (const auto& child : screen.m_set->children())
        if (const auto* product = dynamic_cast<const ProductWidget*>(child.get()))
            if (product->getRect() == screen.m_frames[item]->getRect())
                return product->product();
    throw std::logic_error("No product on that card");
}

/// As a player does it: a click on the upper half of a digit for each notch.
void dial(GameRun& game, const DigitDisplay& display, int value)
{
    for (std::size_t index = display.digitCount(); index-- > 0; value /= 10) {
        const FWidget& slot = display.slot(index);
        for (int notch = 0; notch < 10 && display.digit(index) != value % 10; ++notch)
            game.click(slot.mapToScreen(slot.getCenter() - FPoint{0, slot.getHeight() / 4}));
        ASSERT_EQ(display.digit(index), value % 10);
    }
}

} // namespace

TEST(OspreyTest, EachDollarOffIsAStepAndPastTheTopIsAFall)
{
    struct Case {
        std::vector<int> steps;
        int total;
        bool fallen;
        Grade grade;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, false, Grade::k_win},      {{4, 0, 6}, 10, false, Grade::k_win},
        {{4, 1, 6}, 11, false, Grade::k_neutral}, {{10, 10, 5}, 25, false, Grade::k_neutral},
        {{10, 10, 6}, 26, true, Grade::k_loss},   {{30}, 30, true, Grade::k_loss},
    };
    for (const Case& c : cases) {
        OspreyMountain mountain;
        for (const int steps : c.steps)
            mountain.climb(steps);
        EXPECT_EQ(mountain.total(), c.total);
        EXPECT_EQ(mountain.hasFallen(), c.fallen) << c.total;
        EXPECT_EQ(mountain.grade(), c.grade) << c.total;
    }
    EXPECT_EQ(OspreyMountain::stepsOff(17, 20.4f), 3);
    EXPECT_EQ(OspreyMountain::stepsOff(23, 20.5f), 2);
}

TEST(OspreyTest, AClimbTakesThreeQuartersOfASecondAStepAndStopsOnePastTheTop)
{
    struct Case {
        int before;
        int steps;
        OspreyMountain::Climb climb;
    };
    const Case cases[] = {
        {0, 1, {0, 1, 750, false}},    {0, 12, {0, 12, 9000, false}}, {20, 5, {20, 25, 3750, false}},
        {20, 8, {20, 26, 3750, true}}, {25, 1, {25, 26, 0, true}},
    };
    for (const auto& [before, steps, expected] : cases) {
        OspreyMountain mountain;
        mountain.climb(before);
        const OspreyMountain::Climb climb = mountain.climb(steps);
        EXPECT_EQ(climb.from, expected.from);
        EXPECT_EQ(climb.to, expected.to) << before << " + " << steps;
        EXPECT_EQ(climb.ms, expected.ms) << before << " + " << steps;
        EXPECT_EQ(climb.falls, expected.falls) << before << " + " << steps;
    }
}

TEST(OspreyTest, StepsAreCutToWholePixelsTowardsTheFoot)
{
    const FPoint foot{100, 200};
    const FPoint top{150, 110};
    EXPECT_EQ(OspreyMountain::scalePoint(0, foot, top), foot);
    EXPECT_EQ(OspreyMountain::scalePoint(1, foot, top), (FPoint{102, 197}));
    EXPECT_EQ(OspreyMountain::scalePoint(2, foot, top), (FPoint{104, 193}));
    EXPECT_EQ(OspreyMountain::scalePoint(25, foot, top), top);
    EXPECT_EQ(OspreyMountain::scalePoint(26, foot, top), (FPoint{152, 107}));
}

TEST(OspreyTest, TwentyFiveStepsWinTheCashAndTwentySixFall)
{
    struct Case {
        std::array<int, k_ospreyItems> off;
        bool won;
        int steps;
        std::size_t guesses;
        Grade grade;
    };
    // A guess that is spot on climbs nothing, first, between climbs or last.
    const Case cases[] = {{{10, 10, 5}, true, 25, 3, Grade::k_neutral},
                          {{10, 10, 6}, false, 26, 3, Grade::k_loss},
                          {{26, 0, 0}, false, 26, 1, Grade::k_loss},
                          {{0, 0, 0}, true, 0, 3, Grade::k_win},
                          {{0, 3, 0}, true, 3, 3, Grade::k_win}};
    for (const Case& c : cases) {
        GameRun game;
        auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
        const int winningsBefore = screen.activePlayer()->showWinnings();
        const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
        const BackgroundLights& lights = childOf<BackgroundLights>(*screen.m_lightRig);
        int paid = 0;
        std::size_t guesses = 0;
        for (std::size_t item = 0; item < k_ospreyItems; ++item) {
            ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled() || screen.isFinished(); }, 120'000));
            if (screen.isFinished())
                break;
            const ProductRef product = productOn(screen, item);
            EXPECT_TRUE(lights.isVisible()) << item;
            EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodThink) << item;
            EXPECT_TRUE(hintsStandClear(screen, {&entry.slot(0), &entry.slot(1), screen.m_submit.get()})) << item;
            // Nothing is dialled yet, and a price of nothing is no guess.
            game.click(*screen.m_submit);
            game.advance(500);
            ASSERT_TRUE(entry.isEnabled());
            dial(game, entry, product->roundedPrice() + c.off[item]);
            game.click(*screen.m_submit);
            // The guess takes the place of its blank on the board.
            EXPECT_TRUE(screen.m_guesses[item]->isVisible()) << item;
            EXPECT_FALSE(screen.m_guessBlanks[item]->isVisible()) << item;
            EXPECT_EQ(textOf(screen.m_guesses[item]->getText()), formatAmount(product->roundedPrice() + c.off[item]));
            paid += static_cast<int>(product->price);
            ++guesses;
            if (c.off[item] == 0) {
                // Spot on, the contestant smiles at once; there is nothing to climb.
                EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodWinSmall) << item;
                continue;
            }
            // The arcade is dark for the climb, and lit again with the board for the next guess; the contestant
            // holds their breath all the way up.
            ASSERT_TRUE(game.runUntil([&] { return screen.m_climbPanel->isVisible(); }, 60'000));
            EXPECT_FALSE(lights.isVisible()) << item;
            EXPECT_EQ(screen.m_scaleBoard->getAlpha(), 0) << "the gauge stays out of the climb's way";
            EXPECT_TRUE(game.runUntil(
                [&] { return screen.contestantPanel()->contestant().mood() == k_moodAnticipation; }, 2000))
                << item;
        }
        const Cues cues = watchCues(game, screen, [&] { return screen.result().has_value(); });
        EXPECT_EQ(cues.ticks(), c.won ? 10 : 0);
        EXPECT_TRUE(cues.ticksEvery(200));
        EXPECT_TRUE(cues.showed(c.won ? k_moodWinBig : k_moodLoseBig));
        EXPECT_EQ(cues.applauseAfterASecond >= Crowd::k_cheeringLevel, c.won);
        // The small prizes are paid as they are priced, whatever the climb does; the cash comes after.
        EXPECT_EQ(screen.activePlayer()->showWinnings(), winningsBefore + paid);
        ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
        // Each price guessed is on the board in the place of its blank.
        for (std::size_t item = 0; item < guesses; ++item) {
            EXPECT_TRUE(screen.m_prices[item]->isVisible()) << item;
            EXPECT_FALSE(screen.m_priceBlanks[item]->isVisible()) << item;
            EXPECT_EQ(textOf(screen.m_prices[item]->getText()),
                      formatAmount(static_cast<int>(productOn(screen, item)->price)));
        }

        const GameResult& result = *screen.result();
        EXPECT_EQ(guesses, c.guesses);
        EXPECT_EQ(result.won, c.won);
        EXPECT_EQ(result.grade, c.grade);
        EXPECT_EQ(result.figures, std::vector{c.steps});
        EXPECT_EQ(result.prizes.size(), c.won ? 1U : 0U);
    }
}

class OspreyDrawTest : public testing::Test {
protected:
    static int prizeOf(const Game_OspreyScreen& screen) { return screen.grandPrize(); }
};

// The cash at the top is drawn afresh each play from the three the host has lines for.
TEST_F(OspreyDrawTest, TheCashAtTheTopIsOneOfThreeAmounts)
{
    EXPECT_EQ(drawnOverSeeds<Game_OspreyScreen>(k_screenOsprey, 12, prizeOf), (std::set{20'000, 30'000, 40'000}));
}

TEST(OspreyTest, TheHostWarnsOfTheTopOnceTwentyStepsAreClimbed)
{
    GameRun game;
    auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
    const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
    // Nineteen steps, then one from 19 and one from 20: the warning is for a climb that starts at 20 or more.
    const std::array off{19, 1, 1};
    const std::array warned{false, false, true};
    for (std::size_t item = 0; item < k_ospreyItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled(); }, 120'000)) << item;
        dial(game, entry, productOn(screen, item)->roundedPrice() + off[item]);
        game.click(*screen.m_submit);
        const std::vector<std::wstring> lines =
            linesUntil(game, screen, [&] { return entry.isEnabled() || screen.result().has_value(); });
        EXPECT_EQ(saidAnyOf(lines, screen.m_lowClimbLines), !warned[item]) << item;
        EXPECT_EQ(saidAnyOf(lines, {&screen.m_highClimbLine, 1}), warned[item]) << item;
    }
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->figures, std::vector{21});
}

// Over the edge the climber tumbles and drops; the fall is heard once, as it lands and the loss is filed.
TEST(OspreyTest, TheFallIsHeardAsTheClimberLands)
{
    GameRun game;
    auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
    const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
    ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled(); }, 120'000));
    dial(game, entry, productOn(screen, 0)->roundedPrice() + 26);
    EffectsHeard heard(game.application().sound());
    game.click(*screen.m_submit);
    std::optional<std::int64_t> fallHeardAt;
    ASSERT_TRUE(game.runUntil(
        [&] {
            heard.look();
            if (!fallHeardAt && heard.contains(screen.m_fallSound))
                fallHeardAt = game.now();
            return screen.result().has_value();
        },
        120'000));
    EXPECT_EQ(heard.count(screen.m_fallSound), 1);
    EXPECT_EQ(fallHeardAt, game.now());
    EXPECT_FALSE(screen.result()->won);
}

TEST(OspreyTest, ThePriceEntryHumsOnceEachTimeThePointerComesOntoItOutsideAPause)
{
    GameRun game;
    auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
    const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
    ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled(); }, 120'000));
    const auto lastEffect = [&] { return game.application().sound().lastEffect(); };
    // A sound that no pointer plays, to tell what comes after it.
    const auto playMark = [&] { game.run([&] { game.application().sound().playSoundEffect(screen.m_fallSound); }); };
    // Over the panel's heading, clear of the digits, whose keys have sounds of their own.
    const FRect panel = screen.m_entryPanel->getRect();
    const FPoint heading = screen.m_entryPanel->mapToScreen({panel.center().x, panel.top + 6});

    game.movePointer({10, 10});
    for (int visit = 0; visit < 2; ++visit) {
        playMark();
        game.movePointer(heading);
        EXPECT_EQ(lastEffect(), screen.m_hoverSound) << visit;
        playMark();
        game.movePointer(heading + FPoint{3, 0});
        EXPECT_EQ(lastEffect(), screen.m_fallSound) << visit;
        game.movePointer({10, 10});
    }
    // Nor in a pause.
    game.run([&] { game.application().setPaused(true); });
    playMark();
    game.movePointer(heading);
    EXPECT_EQ(lastEffect(), screen.m_fallSound);
}

namespace {

class OspreyLanguageTest : public testing::TestWithParam<Language> {};

} // namespace

TEST_P(OspreyLanguageTest, TheDigitsHintsLeaveEachItemItsNameAndItsPriceInSight)
{
    GameRun game({.language = GetParam()});
    auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
    const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
    for (std::size_t item = 0; item < k_ospreyItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled(); }, 120'000)) << item;
        ASSERT_EQ(screen.popups().size(), 3U) << item;
        // The digits' hints point at the first digit, from beside it, the one at its top and the other at its bottom.
        const FRect digit = entry.slot(0).screenRect();
        const FRect up = screen.popups()[0]->getRect();
        const FRect down = screen.popups()[1]->getRect();
        EXPECT_TRUE(digit.contains({up.right, up.bottom - MessagePopup::k_tipInset}) ||
                    digit.contains({up.left, up.bottom - MessagePopup::k_tipInset}))
            << item;
        EXPECT_TRUE(digit.contains({down.right, down.top + MessagePopup::k_tipInset - 1}) ||
                    digit.contains({down.left, down.top + MessagePopup::k_tipInset - 1}))
            << item;
        EXPECT_TRUE(hintsStandClear(screen, {&entry.slot(0), &entry.slot(1), screen.m_submit.get()})) << item;
        // The item's frame holds its picture and its name.
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_frames[item].get(), screen.m_prices[item].get(),
                                             screen.m_grandPrize.get(), screen.dialogueBox().get()}))
            << item;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << item;
        // The lock-in's own hint ends where the button begins: the screen's edge does not push it back over it.
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_submit.get()})) << item;
        EXPECT_TRUE(screen.m_submit->screenRect().contains(pointedAt(*screen.popups()[2]))) << item;
        dial(game, entry, productOn(screen, item)->roundedPrice());
        game.click(*screen.m_submit);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OspreyLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST(OspreyTest, TheLockInStandsClearOfEveryCardAndOfTheGaugeAndTheGrandPrizeClearOfTheStacksFrame)
{
    GameRun game;
    auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
    // From the set's coordinates, in which each of its widgets has its rectangle.
    const auto onScreen = [&](const FRect& inSet) {
        const FWidget& ofTheSet = *screen.m_climbPanel;
        return FRect::between(ofTheSet.mapToScreen(inSet.topLeft()), ofTheSet.mapToScreen({inSet.right, inSet.bottom}));
    };
    // The frame is as large as the dusk that falls over it during a climb; the plaque reaches round the amount.
    const FRect frame = onScreen(screen.m_climbPanel->getRect());
    const FRect amount = screen.m_grandPrize->getRect();
    const FRect plaque = onScreen({amount.left - 6, amount.top - 22, amount.right + 6, amount.bottom + 4});
    EXPECT_TRUE(plaque.intersected(frame).isEmpty());

    const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
    for (std::size_t item = 0; item < k_ospreyItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled(); }, 120'000)) << item;
        // Each card reaches round its item's frame.
        for (std::size_t card = 0; card < k_ospreyItems; ++card) {
            const FPoint corner = screen.m_frames[card]->getPosition() - FPoint{84, 8};
            EXPECT_TRUE(screen.m_submit->screenRect().intersected(onScreen(FRect::at(corner, {198, 130}))).isEmpty())
                << "card " << card << " at item " << item;
        }
        // The gauge beside the stack shows how far the climb will go: no step of it is hidden.
        EXPECT_TRUE(screen.m_submit->screenRect().intersected(screen.m_scaleBoard->screenRect()).isEmpty())
            << "item " << item;
        dial(game, entry, productOn(screen, item)->roundedPrice());
        game.click(*screen.m_submit);
    }
}

TEST(OspreyTest, InEachItemsViewTheContestantAndTheLockInLeaveTheNumberedStepsInSight)
{
    GameRun game({.pictures = true});
    auto& screen = game.show<Game_OspreyScreen>(game.model().startMiniGame(k_screenOsprey));
    const DigitDisplay& entry = childOf<DigitDisplay>(*screen.m_entryPanel);
    const FRect above = FRect::between({0, 0}, {k_screenSize.width, screen.dialogueBox()->screenRect().top});
    for (std::size_t item = 0; item < k_ospreyItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return entry.isEnabled(); }, 120'000)) << item;
        // What the figure and its name plate hide is what changes plainly when they go: the faint glow round the
        // figure's feet, which goes with them, leaves what it lights readable.
        const Bitmap seen = game.takePicture();
        game.run([&] { screen.contestantPanel()->setVisible(false); });
        const Bitmap bare = game.takePicture();
        game.run([&] { screen.contestantPanel()->setVisible(true); });
        int shown = 0;
        for (std::size_t mark = 0; mark < screen.m_stepNumbers.size(); ++mark) {
            const FRect number = screen.m_stepNumbers[mark]->screenRect();
            if (above.intersected(number) != number)
                continue;
            ++shown;
            int hidden = 0;
            for (int y = number.top; y < number.bottom; ++y)
                for (int x = number.left; x < number.right; ++x)
                    hidden += colorDistance(seen.at(x, y), bare.at(x, y)) > 60;
            EXPECT_EQ(hidden, 0) << "step " << mark * 5 << " at item " << item;
            EXPECT_TRUE(number.intersected(screen.m_submit->screenRect()).isEmpty())
                << "the lock-in covers step " << mark * 5 << " at item " << item;
        }
        // Each close view shows a stretch of the stack with two numbers or more on it.
        EXPECT_GE(shown, 2) << item;
        dial(game, entry, productOn(screen, item)->roundedPrice());
        game.click(*screen.m_submit);
    }
}
