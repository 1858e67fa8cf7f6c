#include "framework/core/FRandom.h"
#include "game/pricing/kestrel/Game_KestrelScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/Hints.h"

#include <gmock/gmock.h>

#include <set>

using namespace testing;

TEST(KestrelTest, ShownDigitsAreWrongAndNeverGiveTheAnswerAway)
{
    FRandom random(1);
    std::set<int> thousands;
    std::set<int> units;
    for (int deal = 0; deal < 200; ++deal) {
        const KestrelBoard board(5902, random);
        thousands.insert(board.shownDigit(0));
        units.insert(board.shownDigit(3));
        EXPECT_EQ(board.rightCall(1), KestrelBoard::k_higher);
        EXPECT_EQ(board.rightCall(2), KestrelBoard::k_lower);
    }
    EXPECT_THAT(thousands, ElementsAre(3, 4, 6, 7, 8));
    EXPECT_THAT(units, ElementsAre(1, 3, 4, 5, 6, 7, 8));
}

TEST(KestrelTest, OnlyTheFirstAttemptEarnsTheBestGrade)
{
    FRandom random(1);
    KestrelBoard late(5902, random);
    for (std::size_t place = 0; place < 3; ++place)
        late.setCall(place, late.rightCall(place));
    KestrelBoard prompt = late;
    EXPECT_FALSE(late.judge());
    EXPECT_EQ(late.grade(), Grade::k_loss);

    for (KestrelBoard* board : {&prompt, &late}) {
        board->setCall(3, board->rightCall(3));
        EXPECT_TRUE(board->judge());
    }
    EXPECT_EQ(prompt.grade(), Grade::k_win);
    EXPECT_EQ(late.grade(), Grade::k_neutral);
}

TEST(KestrelTest, AJudgementNeedsEveryPlaceCalledRight)
{
    FRandom random(1);
    const KestrelBoard dealt(5902, random);
    for (std::size_t odd = 0; odd < KestrelBoard::k_places; ++odd) {
        for (const bool leftEmpty : {false, true}) {
            KestrelBoard board = dealt;
            for (std::size_t place = 0; place < KestrelBoard::k_places; ++place)
                if (place != odd)
                    board.setCall(place, board.rightCall(place));
            if (!leftEmpty)
                board.setCall(odd, board.rightCall(odd) == KestrelBoard::k_higher ? KestrelBoard::k_lower
                                                                                  : KestrelBoard::k_higher);
            EXPECT_FALSE(board.judge()) << "place " << odd << (leftEmpty ? " left empty" : " called wrong");
        }
    }
}

/// The real screen. A friend of it.
class KestrelScreenTest : public Test {
protected:
    explicit KestrelScreenTest(const GameRun::Options& options = {}) : game(options) {}

    std::optional<KestrelBoard::Call> callOf(std::size_t place) const { return screen.m_board.call(place); }
    std::optional<std::size_t> carried() const { return screen.m_carried; }
    const BlinkingButton& markerLight(std::size_t place) const { return *screen.m_markerLights[place]; }
    /// The drop targets that blink, by their order in the bank.
    std::vector<std::size_t> blinkingTargets() const
    {
        std::vector<std::size_t> blinking;
        for (std::size_t target = 0; target < screen.m_targetLights.size(); ++target)
            if (screen.m_targetLights[target]->isBlinking())
                blinking.push_back(target);
        return blinking;
    }

    /// Whether a pill answers all along it, its round ends but for their corners.
    void expectAnswers(const FButton& pill) const
    {
        for (const FPoint aim : aimsAt(pill.getRect(), pill.getHeight() / 4)) {
            const FWidget* met = game.widgetAt(pill.mapToScreen(aim));
            EXPECT_TRUE(met && met->isWithin(pill)) << pill.describe() << " at " << aim.x << ", " << aim.y;
        }
    }

    /// The drop targets that are lit, by their order in the bank.
    std::vector<std::size_t> litTargets() const
    {
        std::vector<std::size_t> lit;
        for (std::size_t target = 0; target < screen.m_targetLights.size(); ++target)
            if (screen.m_targetLights[target]->image().isVisible())
                lit.push_back(target);
        return lit;
    }

    GameRun game;
    Game_KestrelScreen& screen = game.show<Game_KestrelScreen>(game.model().startMiniGame(k_screenKestrel));
};

namespace {

class KestrelPlayTest : public KestrelScreenTest {
protected:
    KestrelPlayTest()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen.m_start->isVisible(); }, 90'000));
        game.click(*screen.m_start);
    }

    static FPoint middleOf(const FWidget& widget) { return widget.mapToScreen(widget.getCenter()); }

    std::size_t rightTargetIndex(std::size_t place) const
    {
        const bool higher = *screen.m_trueDigits[place]->getText() > *screen.m_shownDigits[place]->getText();
        return 2 * place + (higher ? 0 : 1);
    }

    FWidget& rightTarget(std::size_t place) const { return *screen.m_targets[rightTargetIndex(place)]; }

    void placeRightly(std::size_t count)
    {
        for (std::size_t place = 0; place < count; ++place)
            game.drag(middleOf(*screen.m_markers[place]), middleOf(rightTarget(place)));
    }

    bool awaitEnd()
    {
        return game.runUntil([&] { return screen.isFinished(); }, 60'000);
    }
};

} // namespace

class KestrelPictureTest : public KestrelScreenTest {
protected:
    KestrelPictureTest() : KestrelScreenTest({.pictures = true}) {}
};

TEST_F(KestrelPictureTest, TheNeedlePassesUnderTheGaugesWordAndLeavesItWhole)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_start->isVisible(); }, 90'000));
    const FRect word = screen.m_secondsCaption->screenRect();
    const auto wordWith = [&](float needle) {
        game.run([&] { screen.m_needle->setRotation(needle); });
        return game.takePicture().cropped(word);
    };
    // At the start it points at 30, well away from the word; half-way round it stands straight up, across it, where
    // it may show between the letters but never over them.
    const Bitmap away = wordWith(0);
    const Bitmap across = wordWith(-90);
    EXPECT_NE(across, away);
    // The letters are drawn scaled, so their pixels let a little of what is under them through.
    constexpr FColor k_ink = FColor::rgba(0x8f, 0x45, 0x20);
    int inked = 0;
    int covered = 0;
    for (int y = 0; y < away.size.height; ++y)
        for (int x = 0; x < away.size.width; ++x)
            if (colorDistance(away.at(x, y), k_ink) < 24) {
                ++inked;
                covered += colorDistance(across.at(x, y), away.at(x, y)) > 48;
            }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(covered, 0);
}

TEST_F(KestrelScreenTest, TheTargetsLightInTurnUntilTheBoardIsReady)
{
    ASSERT_TRUE(game.runUntil([&] { return litTargets().size() == 1; }, 30'000));
    std::size_t target = litTargets().front();
    for (int step = 0; step < 10; ++step) {
        const std::int64_t since = game.now();
        ASSERT_TRUE(game.runUntil([&] { return litTargets() != std::vector{target}; }));
        target = (target + 1) % 8;
        EXPECT_EQ(litTargets(), std::vector{target});
        EXPECT_NEAR(static_cast<double>(game.now() - since), 400, GameRun::k_frameMs);
    }
    ASSERT_TRUE(game.runUntil([&] { return screen.m_start->isVisible(); }, 90'000));
    game.advance(1000);
    EXPECT_TRUE(litTargets().empty());
}

class KestrelLanguageTest : public KestrelScreenTest, public WithParamInterface<Language> {
protected:
    KestrelLanguageTest() : KestrelScreenTest({.language = GetParam()}) {}

    /// What no hint may reach into at any step: the price shown, the places with their arrows and words, the kestrels,
    /// the button, the prize, the host's box and the contestant.
    void expectInSight(const char* step, const FWidget& button) const
    {
        std::vector<const FWidget*> seen{&button, screen.m_prize.get(), screen.dialogueBox().get()};
        for (const auto& digit : screen.m_shownDigits)
            seen.push_back(digit.get());
        for (const auto& target : screen.m_targets)
            seen.push_back(target.get());
        for (const auto& marker : screen.m_markers)
            seen.push_back(marker.get());
        EXPECT_TRUE(hintsLeaveWhole(screen, seen)) << step;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << step;
    }
};

TEST_P(KestrelLanguageTest, TheHintsStandClearOfEachOtherOfTheBoardAndOfTheContestant)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_start->isVisible(); }, 90'000));
    ASSERT_EQ(screen.popups().size(), 1U);
    EXPECT_TRUE(hintsStandClear(screen, {screen.m_start.get()}));
    expectInSight("start", *screen.m_start);
    expectAnswers(*screen.m_start);

    game.click(*screen.m_start);
    ASSERT_EQ(screen.popups().size(), 4U);
    EXPECT_TRUE(hintsStandClear(screen, {screen.m_submit.get()}));
    for (const auto& marker : screen.m_markers)
        EXPECT_TRUE(hintsStandClear(screen, {marker.get()}));
    for (const auto& target : screen.m_targets)
        EXPECT_TRUE(hintsStandClear(screen, {target.get()}));
    expectInSight("board", *screen.m_submit);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, KestrelLanguageTest, Values(Language::k_english, Language::k_french));

// Start hands the board over: it gives way to Check, which waits for the four kestrels, the kestrels blink in their
// nests, and the host says to drag them.
TEST_F(KestrelPlayTest, StartHandsOverTheBoardWithCheckWaitingAndTheKestrelsBlinking)
{
    EXPECT_FALSE(screen.m_start->isVisible());
    EXPECT_TRUE(screen.m_submit->isVisible());
    EXPECT_FALSE(screen.m_submit->isEnabled());
    for (std::size_t place = 0; place < 4; ++place)
        EXPECT_TRUE(markerLight(place).isBlinking()) << place;
    game.advance(4000);
    EXPECT_EQ(screen.dialogueBox()->typedText(), textOf(screen.m_dragText));
}

// The board view stands back from the set: a kestrel is picked up wherever it is drawn, from its nest or a place, and
// lands wherever a place is drawn; Check answers all along it, as Start does by its hint.
TEST_F(KestrelPlayTest, EveryKestrelAndPlaceAnswersWhereItIsDrawn)
{
    for (std::size_t place = 0; place < 4; ++place) {
        for (const std::size_t target : {2 * place, 2 * place + 1}) {
            const FWidget& drop = *screen.m_targets[target];
            const auto into = aimsAt(FRect::around(drop.getCenter(), {70, 70}), 6);
            for (std::size_t aim = 0; aim < into.size(); ++aim) {
                const FWidget& marker = *screen.m_markers[place];
                const FPoint from = marker.mapToScreen(aimsAt(FRect::around(marker.getCenter(), {56, 56}), 8)[aim]);
                const FPoint to = drop.mapToScreen(into[aim]);
                game.press(from);
                EXPECT_EQ(carried(), place) << "place " << place << ", aim " << aim;
                game.movePointer(to);
                game.release(to);
                EXPECT_EQ(callOf(place), target % 2 ? KestrelBoard::k_lower : KestrelBoard::k_higher)
                    << "place " << place << ", aim " << aim;
            }
        }
    }
    ASSERT_TRUE(screen.m_submit->isEnabled());
    expectAnswers(*screen.m_submit);
}

/// A kestrel picked up rides in front of the others, centred on the pointer; each drop sounds, and the last placed
/// has the host tell that the board is ready. In a pause a press picks up nothing.
TEST_F(KestrelPlayTest, AKestrelRidesCentredOnThePointerAndEachDropSounds)
{
    game.run([&] { game.application().setPaused(true); });
    game.press(middleOf(*screen.m_markers[0]));
    EXPECT_EQ(carried(), std::nullopt);
    game.release(middleOf(*screen.m_markers[0]));
    game.run([&] { game.application().setPaused(false); });

    for (std::size_t place = 0; place < 4; ++place) {
        SCOPED_TRACE(place);
        const FWidget& marker = *screen.m_markers[place];
        game.press(middleOf(marker));
        ASSERT_EQ(carried(), place);
        const FPoint aside = middleOf(marker) + FPoint{37, 23};
        game.movePointer(aside);
        game.frame();
        EXPECT_EQ(middleOf(marker), aside);
        EXPECT_EQ(marker.getParent()->children().back().get(), &marker);
        game.movePointer(middleOf(rightTarget(place)));
        game.release(middleOf(rightTarget(place)));
        EXPECT_EQ(game.application().sound().lastEffect(), screen.m_dropSound);
    }
    game.advance(3000);
    EXPECT_EQ(screen.dialogueBox()->typedText(), textOf(screen.m_allPlacedText));
}

/// A kestrel in the hand lights its own place's two targets and puts the nests' blinking out; only the button that
/// picked it up lets it go, and once it has landed the targets go dark and the kestrels blink again.
TEST_F(KestrelPlayTest, AKestrelInTheHandLightsItsTargetsUntilTheButtonThatTookItLetsItGo)
{
    const FPoint target = middleOf(rightTarget(1));
    game.press(middleOf(*screen.m_markers[1]));
    ASSERT_EQ(carried(), 1U);
    EXPECT_EQ(blinkingTargets(), (std::vector<std::size_t>{2, 3}));
    EXPECT_FALSE(markerLight(0).isBlinking());

    game.movePointer(target);
    game.press(target, PointerButton::k_right);
    game.release(target, PointerButton::k_right);
    EXPECT_EQ(carried(), 1U);
    EXPECT_EQ(callOf(1), std::nullopt);

    game.release(target);
    EXPECT_EQ(carried(), std::nullopt);
    EXPECT_EQ(callOf(1), rightTargetIndex(1) % 2 ? KestrelBoard::k_lower : KestrelBoard::k_higher);
    EXPECT_THAT(blinkingTargets(), IsEmpty());
    for (std::size_t place = 0; place < 4; ++place)
        EXPECT_TRUE(markerLight(place).isBlinking()) << place;
}

/// A kestrel lands on a place when it is let go just inside any edge or corner of it, and not just outside. The
/// board stands back, so a pixel of the screen is more than one of the set's: the points lie two of the set's in or
/// out.
TEST_F(KestrelPlayTest, AKestrelLandsOnAPlaceFromEdgeToEdgeAndNotJustOutside)
{
    const FWidget& marker = *screen.m_markers[0];
    const FWidget& higher = *screen.m_targets[0];
    const FWidget& lower = *screen.m_targets[1];
    const FRect place = higher.getRect();
    const FPoint middle = place.center();
    const auto drop = [&](FPoint inSet) {
        const FPoint at = higher.mapToScreen(inSet);
        game.press(middleOf(marker));
        game.movePointer(at);
        game.release(at);
        return callOf(0);
    };
    constexpr int k_by = 2;
    for (const FPoint outside : {FPoint{place.left - k_by, middle.y}, FPoint{place.right + k_by, middle.y},
                                 FPoint{middle.x, place.top - k_by}, FPoint{middle.x, place.bottom + k_by}}) {
        SCOPED_TRACE(testing::Message() << outside.x << "," << outside.y);
        EXPECT_NE(drop(outside), KestrelBoard::k_higher);
    }
    for (const FPoint inside :
         {FPoint{place.left + k_by, place.top + k_by}, FPoint{place.right - k_by, place.top + k_by},
          FPoint{place.left + k_by, place.bottom - k_by}, FPoint{place.right - k_by, place.bottom - k_by}}) {
        SCOPED_TRACE(testing::Message() << inside.x << "," << inside.y);
        ASSERT_EQ(drop(lower.getRect().center()), KestrelBoard::k_lower);
        EXPECT_EQ(drop(inside), KestrelBoard::k_higher);
    }
}

TEST_F(KestrelPlayTest, AMarkerStillInTheHandAtTheBellCountsWhereItLastStood)
{
    placeRightly(4);
    game.press(middleOf(*screen.m_markers[0]));
    game.movePointer({10, 10});
    EXPECT_EQ(game.application().cursorType(), CursorType::k_grab);

    const Cues cues = watchCues(game, screen, [&] { return screen.result().has_value(); });
    EXPECT_EQ(cues.ticks(), 5);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    EXPECT_TRUE(cues.said(screen.m_lateWinLine));
    EXPECT_FALSE(cues.said(screen.m_lostLine));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    ASSERT_TRUE(awaitEnd());
    EXPECT_EQ(screen.m_markers[0]->getCenter(), screen.m_perches[rightTargetIndex(0)]->getCenter());
    EXPECT_EQ(game.application().cursorType(), CursorType::k_pointer);
    EXPECT_EQ(screen.m_needle->getRotation(), -180);
    EXPECT_EQ(screen.result()->grade, Grade::k_win);
}

TEST_F(KestrelPlayTest, AMarkerLeftInItsNestLosesWithoutAReveal)
{
    placeRightly(3);
    game.drag(middleOf(*screen.m_markers[3]), middleOf(rightTarget(2)));
    EXPECT_FALSE(screen.m_submit->isEnabled());

    const Cues cues = watchCues(game, screen, [&] { return screen.result().has_value(); });
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    EXPECT_LT(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    ASSERT_TRUE(awaitEnd());
    EXPECT_FALSE(screen.result()->won);
    EXPECT_FALSE(screen.m_truePrice->isVisible());
    // The host names the price instead.
    std::wstring digits;
    for (const auto& digit : screen.m_trueDigits)
        digits += *digit->getText();
    const int price = std::stoi(digits);
    EXPECT_THAT(std::wstring(screen.dialogueBox()->typedText()), HasSubstr(formatAmount(price)));
}

TEST_F(KestrelPlayTest, AWrongCheckCostsOnlyTimeAndARightOneLaterWinsWithoutTheBell)
{
    placeRightly(3);
    FWidget& wrongTarget = *screen.m_targets[rightTargetIndex(3) ^ 1];
    game.drag(middleOf(*screen.m_markers[3]), middleOf(wrongTarget));
    ASSERT_TRUE(screen.m_submit->isEnabled());
    game.click(*screen.m_submit);
    game.advance(500);
    EXPECT_TRUE(screen.m_submit->isVisible());
    EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodLoseSmall);
    game.advance(2500);
    EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodThink);

    game.drag(middleOf(*screen.m_markers[3]), middleOf(rightTarget(3)));
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); }, [&] { game.click(*screen.m_submit); });
    EXPECT_EQ(cues.ticks(), 5);
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    EXPECT_TRUE(screen.m_truePrice->isVisible());
    // The clock stopped at the right check.
    const float needle = screen.m_needle->getRotation();
    ASSERT_TRUE(awaitEnd());
    game.advance(3000);
    EXPECT_EQ(screen.m_needle->getRotation(), needle);
    EXPECT_GT(needle, -180);
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
}

TEST_F(KestrelPlayTest, TheBellRingsAtThirtySeconds)
{
    game.advance(29'800);
    EXPECT_TRUE(screen.m_submit->isVisible());
    game.advance(300);
    EXPECT_FALSE(screen.m_submit->isVisible());
}

TEST_F(KestrelPlayTest, ThePauseMenuHoldsTheClock)
{
    game.advance(5000);
    game.run([&] { screen.pauseGame(); });
    const float needle = screen.m_needle->getRotation();
    game.advance(40'000);
    EXPECT_EQ(screen.m_needle->getRotation(), needle);
    EXPECT_TRUE(screen.m_submit->isVisible());

    game.run([&] { screen.resumeGame(); });
    game.advance(5000);
    EXPECT_LT(screen.m_needle->getRotation(), needle - 20);
    EXPECT_FALSE(screen.result().has_value());
}
