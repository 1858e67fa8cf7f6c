#include "game/model/products/ProductScript.h"
#include "game/pricing/nightjar/Game_NightjarScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "support/Changes.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <set>

using namespace testing;

TEST(NightjarTest, ThePriceStandsInFourNeighboursAndTheFirstBlockIsNeverZero)
{
    std::set<int> places;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        FRandom random(seed);
        const NightjarRow row = dealNightjarRow(1070, random);
        places.insert(row.priceAt);
        EXPECT_NE(row.digits[0], 0) << seed;
        EXPECT_EQ(row.numberLeft(row.pushesToPrice()), 1070) << seed;
        EXPECT_THAT(row.digits, Each(AllOf(Ge(0), Le(9)))) << seed;
    }
    EXPECT_THAT(places, ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST(NightjarTest, EachStopReadsTheLastFourBlocksOnTheCounter)
{
    // The price 2398 stands at block 4, and again, by chance, at block 0: both stops win.
    const NightjarRow row{.priceAt = 4, .digits = {2, 3, 9, 8, 2, 3, 9, 8, 5}};
    const std::pair<int, int> cases[] = {{4, 3985}, {5, 2398}, {6, 8239}, {7, 9823}, {8, 3982}, {9, 2398}};
    for (const auto& [pushes, number] : cases)
        EXPECT_EQ(row.numberLeft(pushes), number) << pushes;
    EXPECT_EQ(row.pushesToPrice(), 5);
}

TEST(NightjarTest, OnlyAPrizeOfFourDigitsCanBePlayed)
{
    const std::pair<float, bool> cases[] = {{999.4f, false}, {999.5f, true}, {9999.4f, true}, {9999.5f, false}};
    for (const auto& [price, fits] : cases) {
        Product prize;
        prize.price = price;
        EXPECT_EQ(fitsGameRule(k_screenNightjar, prize), fits) << price;
    }
}

TEST(NightjarTest, AFallEndsInTheSamePlaceWhateverTheFrames)
{
    // The set's geometry: faces of 36 by 44, the counter's edge half a face right of the last slot.
    const NightjarFall::Ground ground{.tableRight = 716, .floorTop = 361};
    const auto fall = [&] { return NightjarFall({698, 296}, {72, 88}, 36 * 1.5f / 750, ground); };
    NightjarFall steady = fall();
    int frames = 0;
    while (!steady.advance(16, false))
        ASSERT_LT(++frames, 200);
    EXPECT_EQ(steady.center().y, ground.floorTop + 1 + 44);
    EXPECT_GT(steady.center().x, ground.tableRight);
    EXPECT_THAT(steady.rotation(), AllOf(Lt(0), Ge(-45)));

    for (const int frameMs : {600, 2000}) {
        NightjarFall quick = fall();
        EXPECT_TRUE(quick.advance(frameMs, false)) << frameMs;
        EXPECT_EQ(quick.center(), steady.center()) << frameMs;
        EXPECT_EQ(quick.rotation(), steady.rotation()) << frameMs;
    }

    // It falls on past the floor's top until its own top passes it, and only then comes to rest.
    NightjarFall stepped = fall();
    FPoint before = stepped.center();
    while (!stepped.advance(NightjarFall::k_stepMs, false)) {
        before = stepped.center();
        // While it tips it turns by how far its centre is past the edge: all of 45 degrees at half its width.
        if (before.x > ground.tableRight && before.x - 36 < ground.tableRight) {
            EXPECT_EQ(stepped.rotation(), -(before.x - ground.tableRight) * 45 / 36) << before.x;
        }
    }
    EXPECT_GT(before.y + 44, ground.floorTop);
    EXPECT_LE(before.y - 44, ground.floorTop);
    EXPECT_EQ(stepped.center(), steady.center());

    NightjarFall paused = fall();
    EXPECT_FALSE(paused.advance(5000, true));
    EXPECT_EQ(paused.center(), FPoint(698, 296));
    EXPECT_TRUE(paused.advance(600, false));
}

/// A friend of the screen.
class NightjarPlayTest : public Test {
protected:
    explicit NightjarPlayTest(std::uint32_t seed = 1, Language language = Language::k_english)
        : NightjarPlayTest({.language = language, .seed = seed})
    {
    }
    explicit NightjarPlayTest(const GameRun::Options& options) : game(options) {}

    bool awaitPush()
    {
        return game.runUntil([&] { return isOffered() || screen.isFinished(); }, 90'000) && isOffered();
    }
    bool isOffered() const { return screen.m_pushButton->isVisible() && screen.m_pushButton->isEnabled(); }
    const FButton& ram() const { return *screen.m_pushButton; }
    const FButton& stopButton() const { return *screen.m_stopButton; }
    void push(int count)
    {
        for (int pushes = 0; pushes < count; ++pushes) {
            ASSERT_TRUE(awaitPush());
            game.click(*screen.m_pushButton);
        }
    }

    /// The lines from now to the result, by name.
    std::vector<std::string> linesToTheEnd()
    {
        const std::pair<const SpokenLine*, const char*> names[] = {{&screen.m_stopLine, "stop"},
                                                                   {&screen.m_preRevealLine, "pre-reveal"},
                                                                   {&screen.m_wonLine, "won"},
                                                                   {&screen.m_lostLine, "lost"}};
        std::vector<std::string> said;
        const bool finished = game.runUntil(
            [&] {
                for (const auto& [line, name] : names)
                    if (screen.dialogueBox()->typedText() == *line->text)
                        noteChange(said, name);
                return screen.isFinished();
            },
            90'000);
        EXPECT_TRUE(finished);
        return said;
    }
    /// So many pushes, and the stop; the ninth stops by itself.
    void stopAfter(int pushes)
    {
        push(pushes);
        if (pushes < NightjarRow::k_lastPush) {
            ASSERT_TRUE(awaitPush());
            game.click(*screen.m_stopButton);
        }
    }
    Cues cuesOfTheVerdict()
    {
        return watchCues(game, screen, [&] {
            const Mood mood = screen.contestantPanel()->contestant().mood();
            return mood == k_moodWinBig || mood == k_moodLoseBig;
        });
    }
    const ProductRef& prize() const { return screen.m_prizeProduct; }
    int price() const { return prize()->roundedPrice(); }
    int pushCount() const { return screen.m_pushCount; }
    FPoint slotCenter(int slot) const { return screen.slotCenter(slot); }
    const NightjarRow& row() const { return screen.m_row; }
    bool isFalling() const { return screen.m_fall.has_value(); }
    int tilt() const { return screen.m_fall->rotation(); }
    const FWidget& fallingBlock() const { return *screen.m_blocks[static_cast<std::size_t>(screen.m_fallingBlock)]; }
    void frameOf(int ms)
    {
        game.run([&] { screen.onUpdate(ms); });
    }

    GameRun game;
    Game_NightjarScreen& screen = game.show<Game_NightjarScreen>(game.model().startMiniGame(k_screenNightjar));
};

TEST_F(NightjarPlayTest, TheStopWaitsForTheEndOfTheFourthPush)
{
    for (int pushes = 0; pushes < 4; ++pushes) {
        ASSERT_TRUE(awaitPush());
        EXPECT_TRUE(screen.m_pushLabel->isVisible()) << pushes;
        EXPECT_FALSE(screen.m_stopButton->isEnabled()) << pushes;
        game.click(*screen.m_stopButton);
        EXPECT_TRUE(isOffered()) << pushes;
        game.click(*screen.m_pushButton);
        EXPECT_FALSE(screen.m_stopButton->isEnabled()) << pushes;
        // While the row slides the ram is away, and its word with it.
        EXPECT_FALSE(screen.m_pushLabel->isVisible()) << pushes;
        EXPECT_EQ(pushCount(), pushes + 1);
    }
    ASSERT_TRUE(awaitPush());
    EXPECT_TRUE(screen.m_stopButton->isEnabled());
    // Nothing has fallen yet: all nine stand on the counter, the last in the template's slot.
    EXPECT_EQ(screen.m_blocks[8]->getCenter(), screen.m_blockTemplate->getCenter());
    EXPECT_THAT(screen.m_blocks, Each(Pointee(Property(&FWidget::isVisible, true))));
}

TEST_F(NightjarPlayTest, TheNinthPushStopsByItselfOnTheFirstFourBlocks)
{
    push(9);
    EXPECT_THAT(linesToTheEnd(), ElementsAre("pre-reveal", row().numberLeft(9) == price() ? "won" : "lost"));
    const auto& digits = row().digits;
    EXPECT_EQ(row().numberLeft(9), digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
    for (std::size_t block = 0; block < NightjarRow::k_blocks; ++block)
        EXPECT_EQ(screen.m_blocks[block]->isVisible(), block < 4) << block;
    EXPECT_EQ(*screen.m_priceLabel->getText(), std::to_wstring(price()));
}

TEST_F(NightjarPlayTest, ABlockLandsAfterASingleLongFrame)
{
    push(5);
    ASSERT_TRUE(isFalling());
    frameOf(600);
    EXPECT_FALSE(isFalling());
    ASSERT_TRUE(awaitPush());
    EXPECT_EQ(pushCount(), 5);
    EXPECT_EQ(screen.m_blocks[8]->getTop(), screen.m_floor->getTop() + 1);
}

TEST_F(NightjarPlayTest, APauseHoldsAFallingBlockWhereItIsAndTheFallThenGoesOn)
{
    push(5);
    ASSERT_TRUE(isFalling());
    game.advance(100);
    game.run([&] { game.application().setPaused(true); });
    const FWidget& block = *screen.m_blocks[8];
    const FRect held = block.getRect();
    const float tilt = block.getRotation();
    game.advance(3000);
    EXPECT_TRUE(isFalling());
    EXPECT_EQ(block.getRect(), held);
    EXPECT_EQ(block.getRotation(), tilt);
    game.run([&] { game.application().setPaused(false); });
    ASSERT_TRUE(awaitPush());
    EXPECT_EQ(pushCount(), 5);
    EXPECT_EQ(block.getTop(), screen.m_floor->getTop() + 1);
}

TEST_F(NightjarPlayTest, TheWinSettlesTheCrowdWithoutATick)
{
    stopAfter(row().pushesToPrice());
    const Cues cues = cuesOfTheVerdict();
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    EXPECT_TRUE(cues.showed(k_moodWinBig));
}

TEST_F(NightjarPlayTest, AStopAtAnyOtherPushLosesWithoutCheeringAndIsFiledAsALoss)
{
    const int pushes = row().pushesToPrice() == 5 ? 6 : 5;
    ASSERT_NE(row().numberLeft(pushes), price());
    stopAfter(pushes);
    const Cues cues = cuesOfTheVerdict();
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_EQ(cues.applauseAfterASecond, 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    ASSERT_TRUE(screen.result());
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_THAT(screen.result()->prizes, IsEmpty());
    EXPECT_THAT(screen.result()->cash, IsEmpty());
    EXPECT_EQ(screen.paidAtOnce(), 0);
}

class NightjarLanguageTest : public NightjarPlayTest, public WithParamInterface<Language> {
protected:
    NightjarLanguageTest() : NightjarPlayTest(1, GetParam()) {}
};

TEST_P(NightjarLanguageTest, TheLineBeforeTheRevealCountsNoBlocksLeftWhenNineStillStand)
{
    stopAfter(NightjarRow::k_firstStop);
    ASSERT_TRUE(
        game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_preRevealLine.text; }, 60'000));
    EXPECT_THAT(screen.m_blocks, Each(Pointee(Property(&FWidget::isVisible, true))));
    // Four are left only after the ninth push: the line said after every stop speaks of the last four.
    EXPECT_THAT(*screen.m_preRevealLine.text, Not(AnyOf(HasSubstr(L"are left"), HasSubstr(L"Il reste"))));
}

TEST_P(NightjarLanguageTest, TheHintsLeaveTheRamTheStopTheRowAndThePlaqueInSight)
{
    const auto expectClear = [&](int pushes) {
        ASSERT_TRUE(awaitPush());
        ASSERT_EQ(screen.popups().size(), 2U);
        EXPECT_TRUE(hintsStandClear(screen, {&ram(), screen.m_pushLabel.get(), &stopButton()})) << pushes;
        // The plaque that the stop is about is seen whole, the shutter over the price and the track it opens along.
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_priceCover.get(), screen.m_coverOpenSpot.get()})) << pushes;
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.dialogueBox().get()})) << pushes;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << pushes;
        for (const auto& block : screen.m_blocks)
            EXPECT_TRUE(hintsStandClear(screen, {block.get()})) << pushes;
    };
    expectClear(0);
    push(NightjarRow::k_firstStop);
    expectClear(NightjarRow::k_firstStop);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, NightjarLanguageTest, Values(Language::k_english, Language::k_french));

class NightjarStopTest : public NightjarPlayTest, public WithParamInterface<std::uint32_t> {
protected:
    NightjarStopTest() : NightjarPlayTest(GetParam()) {}
};

TEST_P(NightjarStopTest, StoppingWhereThePriceEndsTheRowWinsIt)
{
    const int pushes = row().pushesToPrice();
    push(pushes);
    if (pushes < NightjarRow::k_lastPush) {
        ASSERT_TRUE(awaitPush());
        game.click(*screen.m_stopButton);
        EXPECT_THAT(linesToTheEnd(), ElementsAre("stop", "pre-reveal", "won"));
    } else {
        EXPECT_THAT(linesToTheEnd(), ElementsAre("pre-reveal", "won"));
    }
    ASSERT_TRUE(screen.result());
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    EXPECT_THAT(screen.result()->prizes, ElementsAre(prize()));
}

// Seeds that put the price at each of its six places: 4 to 9 pushes bring it to the end.
INSTANTIATE_TEST_SUITE_P(Seeds, NightjarStopTest, Values(3, 8, 2, 1, 9, 6), testing::PrintToStringParamName());

class NightjarPictureTest : public NightjarPlayTest {
protected:
    NightjarPictureTest() : NightjarPlayTest({.pictures = true}) {}
};

TEST_F(NightjarPictureTest, ABlockGoingOverTheEdgeTipsWithItsRightSideDown)
{
    push(NightjarRow::k_firstStop + 1);
    ASSERT_TRUE(game.runUntil([&] { return isFalling() && std::abs(tilt()) >= 20; }));
    const FWidget& block = fallingBlock();
    const FPoint centre = block.mapToScreen(block.getCenter());
    // The highest point of the light face is the corner that rises: its left one, as its right side goes down.
    const Bitmap picture = game.takePicture();
    std::optional<FPoint> highest;
    for (int y = centre.y - 36; y < centre.y + 36 && !highest; ++y)
        for (int x = centre.x - 30; x < centre.x + 30; ++x) {
            const FColor pixel = picture.at(x, y);
            if (pixel.r > 200 && pixel.g > 190 && pixel.b > 150) {
                highest = FPoint{x, y};
                break;
            }
        }
    ASSERT_TRUE(highest);
    EXPECT_LT(highest->x, centre.x) << "turned " << tilt();
}

TEST_F(NightjarPlayTest, TheRamAndTheStopButtonAnswerWhereverTheyAreSeen)
{
    constexpr int k_inset = 4;
    // The ram stays where it stands while the row moves away from it.
    for (int pushes = 0; pushes < 4; ++pushes) {
        ASSERT_TRUE(awaitPush());
        EXPECT_THAT(missedAims(game, ram(), k_inset), IsEmpty()) << "after " << pushes << " pushes";
        game.click(ram().mapToScreen(aimsAt(ram().getRect(), k_inset)[5 + pushes]));
        EXPECT_EQ(pushCount(), pushes + 1);
    }
    ASSERT_TRUE(awaitPush());
    EXPECT_THAT(missedAims(game, stopButton(), stopButton().getHeight() / 4), IsEmpty());
    game.click(stopButton().mapToScreen(aimsAt(stopButton().getRect(), stopButton().getHeight() / 4)[2]));
    EXPECT_FALSE(isOffered());
    EXPECT_EQ(pushCount(), 4);
}

TEST_F(NightjarPlayTest, APushSlidesTheRowASlotAndTheCoverOpensOnThePriceEachInThreeQuartersOfASecond)
{
    const FWidget& first = *screen.m_blocks[0];
    const FPoint from = first.getPosition();
    push(1);
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_slideSound);
    ASSERT_TRUE(game.runUntil([&] { return first.getPosition() != from; }, 1000));
    expectMotion(game, first, {from, FRect::around(slotCenter(1), first.getSize()).topLeft(), 750});

    const FWidget& cover = *screen.m_priceCover;
    stopAfter(3);
    expectMovesTo(game, cover, screen.m_coverOpenSpot->getPosition(), 750);
}

TEST_F(NightjarPlayTest, ABlockOverTheEdgeTurnsItsRightSideDownAsItFallsBehindTheFloorsFront)
{
    push(NightjarRow::k_firstStop + 1);
    ASSERT_TRUE(isFalling());
    const FWidget& block = fallingBlock();
    const FWidget& floorFront = *screen.m_floorFront;
    ASSERT_EQ(block.getParent(), floorFront.getParent());
    const auto& drawn = block.getParent()->children();
    const auto placeOf = [&](const FWidget& widget) {
        return std::ranges::find_if(drawn, [&](const FHandle<FWidget>& child) { return child.get() == &widget; });
    };
    // It goes over the counter and the floor, and under the floor's front edge.
    EXPECT_GT(placeOf(block), placeOf(*screen.m_table));
    EXPECT_GT(placeOf(block), placeOf(*screen.m_floor));
    EXPECT_LT(placeOf(block), placeOf(floorFront));
    float mostTurned = 0;
    ASSERT_TRUE(game.runUntil(
        [&] {
            mostTurned = std::min(mostTurned, block.getRotation());
            return !isFalling();
        },
        5000));
    EXPECT_THAT(mostTurned, AllOf(Le(-20), Ge(-45)));
}

TEST_F(NightjarPlayTest, TheRevealSoundsOnceAsTheCoverStartsToOpen)
{
    stopAfter(4);
    const FWidget& cover = *screen.m_priceCover;
    const FPoint shut = cover.getPosition();
    EffectsHeard heard(game.application().sound());
    ASSERT_TRUE(game.runUntil(
        [&] {
            heard.look();
            return cover.getPosition() != shut;
        },
        60'000));
    EXPECT_EQ(heard.count(screen.m_flipSound), 1);
}
