#include "game/pricing/bittern/Game_BitternScreen.h"
#include "game_harness/Cues.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "game_harness/Views.h"
#include "game_harness/Watch.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;

TEST(Bittern, EachPickOffersThePriceBeforeAndHidesTheHundredsOfTheNext)
{
    // $1.29, $199.99 (read as 200), $3,410 and $21,450.
    const BitternRoad road({129, 19999, 341000, 2145000});

    EXPECT_THAT(road.offered(0), ElementsAre(2, 9));
    EXPECT_THAT(road.offered(1), ElementsAre(2, 0, 0));
    EXPECT_THAT(road.offered(2), ElementsAre(3, 4, 1, 0));
    EXPECT_THAT(road.boardDigits(1), ElementsAre(0, 0, 2));
    EXPECT_THAT(road.boardDigits(3), ElementsAre(0, 5, 4, 1, 2));

    const std::tuple<std::size_t, int, std::vector<bool>> picks[] = {
        {0, 2, {true, false}},
        {1, 4, {false, false, false}},
        {2, 4, {false, true, false, false}},
    };
    for (const auto& [pick, hidden, right] : picks) {
        EXPECT_EQ(road.hiddenDigit(pick), hidden) << pick;
        for (std::size_t choice = 0; choice < right.size(); ++choice)
            EXPECT_EQ(road.isRight(pick, choice), right[choice]) << pick << ' ' << choice;
    }
    EXPECT_EQ(road.findChoice(1, true), std::nullopt);
    EXPECT_EQ(road.findChoice(2, true), 1U);
    EXPECT_EQ(road.findChoice(2, false), 0U);
}

TEST(Bittern, LeavingAStopPaysItsWholeDollars)
{
    const BitternRoad road({99, 19999, 100000, 1000050});
    EXPECT_EQ(road.credit(0), 0);
    EXPECT_EQ(road.credit(1), 199);
    EXPECT_EQ(road.credit(2), 1000);
    // Half a dollar rounds up on the board, and is not paid.
    EXPECT_EQ(road.credit(3), 10000);
    EXPECT_THAT(road.boardDigits(3), ElementsAre(1, 0, 0, 0, 1));
}

namespace {

/// Plays the real screen, and picks as it is told.
class BitternPlayTest : public testing::Test {
protected:
    explicit BitternPlayTest(const GameRun::Options& options = {}) : game(options) {}

    BitternRoad road() const
    {
        std::array<int, BitternRoad::k_stops> cents{};
        for (std::size_t stop = 0; stop < cents.size(); ++stop)
            cents[stop] = products().at(stop)->priceInCents();
        return BitternRoad(cents);
    }

    /// The four prizes, in the order of the boardwalk.
    ProductList products() const
    {
        ProductList found;
        for (const auto& child : screen.m_set->children())
            if (const auto* product = dynamic_cast<const ProductWidget*>(child.get()))
                found.push_back(product->product());
        return found;
    }

    bool awaitChoice()
    {
        return game.runUntil([&] { return screen.m_choices[0]->isEnabled(); }, 90'000);
    }
    /// Checks each pick as it is offered, and makes every one but the last right.
    void atEveryPick(const std::function<void(std::size_t)>& check)
    {
        const BitternRoad truth = road();
        for (std::size_t pick = 0; pick < BitternRoad::k_picks; ++pick) {
            ASSERT_TRUE(awaitChoice()) << pick;
            check(pick);
            if (pick + 1 < BitternRoad::k_picks)
                game.click(*screen.m_choices[*truth.findChoice(pick, true)]);
        }
    }
    /// The digits of a price on the boardwalk.
    static void addSlots(std::vector<const FWidget*>& widgets, const auto& slots)
    {
        for (const auto& slot : slots)
            widgets.push_back(slot.get());
    }
    int winnings() const { return screen.activePlayer()->lifetimeWinnings(); }

    GameRun game;
    Game_BitternScreen& screen = game.show<Game_BitternScreen>(game.model().startMiniGame(k_screenBittern));
    const int winningsBefore = winnings();
};

} // namespace

TEST_F(BitternPlayTest, AWrongFirstPickKeepsTheFirstPrizesDollarsAndLosesOnce)
{
    ASSERT_TRUE(awaitChoice());
    const auto wrong = road().findChoice(0, false);
    ASSERT_TRUE(wrong);
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); },
        [&] {
            game.click(*screen.m_choices[*wrong]);
            game.click(*screen.m_choices[*wrong]);
            game.click(*screen.m_choices[1 - *wrong]);
        });
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    EXPECT_LT(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    // The host tells the digit that the wrong pick hid: the hundreds of the next stop.
    std::wstring lost(textOf(screen.m_lostLine.text));
    ASSERT_NE(lost.find(L"{hidden}"), std::wstring::npos);
    lost.replace(lost.find(L"{hidden}"), 8, std::to_wstring((road().cents(1) + 50) / 100 / 100 % 10));
    EXPECT_THAT(cues.lines, testing::Contains(lost));

    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_TRUE(screen.result()->prizes.empty());
    EXPECT_EQ(winnings() - winningsBefore, road().credit(0));
}

TEST_F(BitternPlayTest, PointingAtABlinkingPadSoundsTheHoverOnce)
{
    ASSERT_TRUE(awaitChoice());
    EXPECT_EQ(heardOnPointingAt(game, *screen.m_choices[1], screen.m_hoverSound), 1);
}

TEST_F(BitternPlayTest, ThreeRightPicksPayThePrizesOnTheWayAndWinTheLast)
{
    const BitternRoad truth = road();
    atEveryPick([&](std::size_t pick) {
        EXPECT_EQ(textOf(screen.m_choices[0]->caption().getText()), std::to_wstring(truth.offered(pick)[0]));
        for (std::size_t choice = 0; choice < screen.m_choices.size(); ++choice)
            EXPECT_EQ(screen.m_choices[choice]->isVisible(), choice < pick + 2) << pick << ' ' << choice;
    });
    // The last stop is cheered with more ticks, and no line of its own before the win.
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); },
        [&] { game.click(*screen.m_choices[*truth.findChoice(BitternRoad::k_picks - 1, true)]); });
    EXPECT_EQ(cues.ticks(), 8);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    EXPECT_FALSE(cues.showed(k_moodWinMedium));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);

    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_win);
    EXPECT_EQ(screen.result()->prizes, ProductList{products()[3]});
    EXPECT_EQ(winnings() - winningsBefore, truth.credit(0) + truth.credit(1) + truth.credit(2));
}

// The walk as a player sees and hears it: the first price on its board, all lanterns out; on the way to each next
// stop mist rolls in over the thinking contestant and clears on a clap, the stop's lantern comes up and the reeds come
// off its price to the last row; the pads' title stands over the pads while the contestant thinks, and after a pick,
// waited on, the bittern walks off to its spot in the reeds and fades, and a right pick is cheered with a smile.
TEST_F(BitternPlayTest, EachStopComesOutOfTheMistUnderItsLanternAndTheBirdStepsAsideForThePick)
{
    const BitternRoad truth = road();
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    for (const FHandle<FImage>& lantern : screen.m_lanterns)
        EXPECT_EQ(lantern->getAlpha(), 0);
    bool mistFull = false;
    Watch watch(game, screen, [&] {
        mistFull = mistFull ||
                   (screen.m_mist->isVisible() && screen.m_mist->getAlpha() == 255 && contestant.mood() == k_moodThink);
    });
    for (std::size_t pick = 0; pick < BitternRoad::k_picks; ++pick) {
        ASSERT_TRUE(watch.until([&] { return screen.m_choices[0]->isEnabled(); })) << pick;
        if (pick == 0) {
            EXPECT_TRUE(screen.m_firstPrice->isVisible());
            EXPECT_EQ(textOf(screen.m_firstPrice->getText()), formatPrice(static_cast<float>(truth.cents(0)) / 100));
        }
        EXPECT_TRUE(mistFull) << pick;
        EXPECT_TRUE(watch.showed(k_moodClap)) << pick;
        EXPECT_FALSE(screen.m_mist->isVisible()) << pick;
        for (std::size_t lantern = 0; lantern < screen.m_lanterns.size(); ++lantern)
            EXPECT_EQ(screen.m_lanterns[lantern]->getAlpha(), lantern <= pick ? 255 : 0) << pick << ", " << lantern;
        EXPECT_LE(screen.m_covers[pick]->getHeight(), 0) << pick;
        EXPECT_EQ(contestant.mood(), k_moodThink) << pick;
        EXPECT_TRUE(screen.m_titlePlate->isVisible() && screen.m_choiceTitle->isVisible()) << pick;

        const FImage& bird = *screen.m_birds[pick];
        game.click(*screen.m_choices[*truth.findChoice(pick, true)]);
        EXPECT_EQ(contestant.mood(), k_moodAnticipation) << pick;
        mistFull = false;
        watch.forgetMoods();
        ASSERT_TRUE(watch.until([&] { return bird.getAlpha() == 0 || screen.result().has_value(); }, 30'000)) << pick;
        EXPECT_EQ(bird.getPosition(), screen.m_birdSpots[pick]->getPosition()) << pick;
        if (pick + 1 < BitternRoad::k_picks) {
            ASSERT_TRUE(watch.until([&] { return screen.m_mist->isVisible(); }, 30'000)) << pick;
            EXPECT_TRUE(watch.showed(k_moodWinMedium)) << pick;
            EXPECT_FALSE(screen.m_titlePlate->isVisible() || screen.m_choiceTitle->isVisible()) << pick;
            watch.forgetMoods();
        }
    }
    // Each stop's mist, lantern and reeds, and the bird at each pick, which the verdict's sound follows at once.
    const FHandle<FSample> sounds[] = {screen.m_mistSound, screen.m_lanternSound, screen.m_coverSound,
                                       screen.m_birdSound};
    for (std::size_t sound = 0; sound < std::size(sounds); ++sound)
        EXPECT_EQ(watch.heard.count(sounds[sound]), static_cast<int>(BitternRoad::k_picks))
            << "mist, lantern, cover, bird: " << sound;
}

class BitternLanguageTest : public BitternPlayTest, public testing::WithParamInterface<Language> {
protected:
    BitternLanguageTest() : BitternPlayTest({.language = GetParam()}) {}
};

TEST_P(BitternLanguageTest, AtEveryPickTheChoiceHintLeavesTheChoicesThePricesAndTheContestantInSight)
{
    atEveryPick([&](std::size_t pick) {
        std::vector<const FWidget*> seen{screen.m_choiceTitle.get(), screen.dialogueBox().get()};
        const FRect row = screen.m_choiceRow->screenRect();
        for (const auto& choice : screen.m_choices)
            if (choice->isVisible()) {
                seen.push_back(choice.get());
                // The row would cut off a pad that stood beyond it.
                EXPECT_EQ(choice->screenRect().united(row), row) << pick;
            }
        EXPECT_TRUE(hintsStandClear(screen, seen)) << pick;
        // Every prize and every digit of every price, the older ones too, which the player may weigh the new one by.
        for (const auto& child : screen.m_set->children())
            if (dynamic_cast<const ProductWidget*>(child.get()) && child->isVisible())
                seen.push_back(child.get());
        seen.push_back(screen.m_firstPrice.get());
        addSlots(seen, screen.m_slots1);
        addSlots(seen, screen.m_slots2);
        addSlots(seen, screen.m_slots3);
        EXPECT_TRUE(hintsLeaveWhole(screen, seen)) << pick;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << pick;
        // At the first pick it points at the bird that hides the digit; later, at the pads.
        if (pick == 0) {
            EXPECT_TRUE(screen.m_birds[0]->screenRect().contains(pointedAt(*screen.popups().front())));
        }
    });
}

TEST_P(BitternLanguageTest, AtEveryPickEveryPriceSoFarStandsWholeOnTheScreenClearOfTheHostsBoxAndThePads)
{
    const FRect whole = FRect::at({0, 0}, k_screenSize);
    atEveryPick([&](std::size_t pick) {
        // The price that the digits are picked from, those before it, and the one whose digit is hidden.
        std::vector<const FWidget*> prices{screen.m_firstPrice.get()};
        addSlots(prices, screen.m_slots1);
        if (pick >= 1)
            addSlots(prices, screen.m_slots2);
        if (pick >= 2)
            addSlots(prices, screen.m_slots3);
        std::vector<FRect> above{screen.dialogueBox()->screenRect(), screen.m_choiceTitle->screenRect()};
        for (const auto& choice : screen.m_choices)
            if (choice->isVisible())
                above.push_back(choice->screenRect());
        for (const FWidget* price : prices) {
            const FRect rect = price->screenRect();
            EXPECT_EQ(rect.united(whole), whole) << pick << ' ' << price->describe();
            for (const FRect& cover : above)
                EXPECT_TRUE(rect.intersected(cover).isEmpty()) << pick << ' ' << price->describe();
        }
    });
}

TEST_F(BitternPlayTest, AtEveryPickTheNameBoardIsWholeOnTheScreenOrOutOfIt)
{
    atEveryPick([&](std::size_t pick) { EXPECT_TRUE(wholeOrOutOfTheScreen(*screen.m_nameBoard)) << "pick " << pick; });
}

class BitternPictureTest : public BitternPlayTest, public testing::WithParamInterface<Language> {
protected:
    BitternPictureTest() : BitternPlayTest({.language = GetParam(), .pictures = true}) {}
};

TEST_P(BitternPictureTest, EveryPricesDollarSignStaysInsideItsWell)
{
    // Each price is read in a dark well as wide as its signboard, under a brass rim. The first and the last boards
    // stand at the same height, so away from anything drawn over them their rims look the same, unless a dollar sign
    // is drawn across one.
    ASSERT_TRUE(awaitChoice());
    game.run([&] {
        screen.setView(0);
        for (const auto& cover : screen.m_covers)
            cover->setVisible(false);
        for (const auto& bird : screen.m_birds)
            bird->setVisible(false);
    });
    game.advance(100);
    const Bitmap picture = game.takePicture();
    const FRect first = screen.m_stops[1]->screenRect();
    const FRect last = screen.m_stops[3]->screenRect();
    ASSERT_EQ(first.top, last.top);
    ASSERT_EQ(first.width(), last.width());
    // The well reaches 6 pixels past the board's picture on each side, the rim 1 pixel each side of its edge.
    constexpr int k_wellMargin = 6;
    const FRect row = screen.m_slots1.front()->screenRect();
    int apart = 0;
    for (int y = row.top; y < row.bottom; ++y)
        for (int rim = -1; rim <= 0; ++rim) {
            apart += colorDistance(picture.at(first.left - k_wellMargin + rim, y),
                                   picture.at(last.left - k_wellMargin + rim, y)) > 60;
            apart += colorDistance(picture.at(first.right + k_wellMargin + rim, y),
                                   picture.at(last.right + k_wellMargin + rim, y)) > 60;
        }
    EXPECT_EQ(apart, 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, BitternPictureTest, testing::Values(Language::k_english, Language::k_french));

INSTANTIATE_TEST_SUITE_P(BothLanguages, BitternLanguageTest, testing::Values(Language::k_english, Language::k_french));
