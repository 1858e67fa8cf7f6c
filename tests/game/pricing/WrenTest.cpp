#include "framework/core/FRandom.h"
#include "game/pricing/wren/Game_WrenScreen.h"
#include "game_harness/Cues.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "game_harness/Middles.h"

#include <gmock/gmock.h>

#include <optional>
#include <set>

using namespace testing;
using Answer = WrenBoard::Answer;
using Call = WrenBoard::Call;

TEST(WrenTest, EachFaceIsEqualCalledForThePlayerOrLeftToHim)
{
    WrenBoard board(36125);
    EXPECT_EQ(board.firstDigit(), 3);
    EXPECT_THAT((std::array{board.digit(0), board.digit(1), board.digit(2), board.digit(3)}), ElementsAre(6, 1, 2, 5));

    // A one on a one is the digit itself, not a call of higher.
    const struct {
        std::size_t place;
        int face;
        Answer answer;
    } k_throws[] = {{0, 6, Answer::k_equal},       {1, 1, Answer::k_equal},  {2, 1, Answer::k_higherForYou},
                    {3, 6, Answer::k_lowerForYou}, {3, 3, Answer::k_choose}, {0, 4, Answer::k_choose},
                    {1, 2, Answer::k_choose},      {2, 5, Answer::k_choose}};
    for (const auto& [place, face, answer] : k_throws)
        EXPECT_EQ(board.setFace(place, face), answer) << "face " << face << " at " << place;
}

TEST(WrenTest, CallsAreCheckedFromTheLeftUntilOneIsWrong)
{
    WrenBoard board(36125);
    EXPECT_EQ(board.setFace(0, 6), Answer::k_equal);
    for (const auto& [place, face, call] :
         {std::tuple(1, 4, Call::k_lower), {2, 1, Call::k_higher}, {3, 3, Call::k_lower}}) {
        board.setFace(place, face);
        board.setCall(place, call);
    }
    EXPECT_FALSE(board.allEqual());
    std::vector<std::size_t> checked;
    for (auto place = board.nextToCheck(); place && board.check(*place); place = board.nextToCheck())
        checked.push_back(*place);
    EXPECT_THAT(checked, ElementsAre(1, 2));
    EXPECT_EQ(board.nextToCheck(), 3u);
    EXPECT_FALSE(board.isChecked(3));

    WrenBoard lucky(36125);
    for (const auto& [place, face] : {std::pair(0, 6), {1, 1}, {2, 2}, {3, 5}})
        lucky.setFace(place, face);
    EXPECT_TRUE(lucky.allEqual());
    EXPECT_FALSE(lucky.nextToCheck());
}

TEST(WrenTest, TheTrailKeepsTheLastTenUpdatesAndAlwaysTakesTime)
{
    DragTrail trail;
    EXPECT_EQ(trail.speed(), 0);
    trail.add({50, 150}, 0);
    EXPECT_EQ(trail.speed(), 0);

    // A first update that took no time counts as a millisecond.
    trail.add({50, 100}, 0);
    EXPECT_EQ(trail.speed(), 50);

    trail.clear();
    for (int update = 0; update < 15; ++update)
        trail.add({0, 200 - update * update}, 16);
    EXPECT_EQ(trail.motion(), (FPoint{0, 25 - 196}));
    EXPECT_FLOAT_EQ(trail.speed(), 171.f / 160);
}

namespace {

/// Corners from 0, 0 to 80, 140.
const DiceFelt k_felt{.landing = {0, 0, 100, 100}, .throwing = {0, 100, 100, 160}, .die = {20, 20}};

std::vector<DieThrow::Leg> wholeThrow(DieThrow motion, FRandom& random)
{
    std::vector<DieThrow::Leg> legs{motion.firstLeg()};
    while (!legs.back().isLast && legs.size() < 100)
        legs.push_back(motion.nextLeg(random));
    return legs;
}

} // namespace

TEST(WrenTest, AStraightThrowBouncesOffTheEndsAndRestsOnItsLastWay)
{
    FRandom random(1);
    std::set<bool> landed;
    for (int run = 0; run < 40; ++run) {
        const auto legs = wholeThrow(DieThrow(k_felt, {0, -50}, 1, {50, 130}), random);
        ASSERT_EQ(legs.size(), 4u);
        EXPECT_EQ(legs[0].to, (FPoint{40, 0}));
        EXPECT_EQ(legs[0].ms, 120);
        EXPECT_EQ(legs[1].to, (FPoint{40, 140}));
        EXPECT_EQ(legs[1].ms, 560);
        EXPECT_EQ(legs[2].to, (FPoint{40, 0}));
        EXPECT_EQ(legs[2].tumbleMs, 4800);
        EXPECT_EQ(legs[3].to.x, 40);
        EXPECT_THAT(legs[3].to.y, AllOf(Ge(0), Le(140)));
        landed.insert(k_felt.hasLanded(legs[3].to));
    }
    EXPECT_THAT(landed, ElementsAre(false, true));
}

// The contestant smiles at the opening, the one mood that the game sets before the calls.
TEST(WrenTest, TheContestantSmilesAtTheOpening)
{
    GameRun game;
    auto& screen = game.show<Game_WrenScreen>(game.model().startMiniGame(k_screenWren));
    EXPECT_TRUE(game.runUntil([&] { return screen.contestantPanel()->contestant().mood() == k_moodWinSmall; }, 30'000));
}

TEST(WrenTest, EveryThrowEndsOnTheFelt)
{
    FRandom random(3);
    // From inside and from well outside; barely pushed, slowly, and at a speed that a first update of no time gives.
    for (const FPoint start : {FPoint{50, 130}, FPoint{-40, 300}, FPoint{500, -20}})
        for (const FPoint direction : {FPoint{7, -30}, FPoint{-30, -7}, FPoint{-9, 12}, FPoint{25, 0}, FPoint{0, 9}})
            for (const float speed : {0.001f, 0.1f, 3.f, 5000.f}) {
                const auto legs = wholeThrow(DieThrow(k_felt, direction, speed, start), random);
                EXPECT_TRUE(legs.back().isLast);
                for (const DieThrow::Leg& leg : legs) {
                    EXPECT_EQ(k_felt.clamp(leg.to), leg.to) << leg.to.x << "," << leg.to.y;
                    EXPECT_LE(leg.ms, 4000);
                }
            }
    EXPECT_FALSE(DieThrow::fromDrag(k_felt, DragTrail()));
}

/// A friend of the screen.
class WrenPlayTest : public Test {
protected:
    explicit WrenPlayTest(const GameRun::Options& options = {}) : game(options) { awaitThrow(); }

    void awaitThrow()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_awaitingThrow && !screen.dialogueBox()->isTyping(); }, 90'000));
    }

    FPoint centreOf(std::size_t die) const
    {
        return screen.m_dice[die]->mapToScreen(
            FRect::at(screen.m_corners[die], screen.m_dice[die]->getSize()).center());
    }

    /// Up to the line, with the pointer moving in every update.
    void fling(std::size_t die)
    {
        const int top = screen.m_landingZone->getRect().bottom - screen.m_dice[die]->getHeight() / 2 + 2;
        game.drag(centreOf(die), screen.m_dice[die]->mapToScreen({screen.m_corners[die].x + 21, top}), 8);
    }

    /// Flung until the die counts. With a face wanted, the source of chance is set on the die's last leg to a seed
    /// whose first draw is that face: nothing else draws from it then.
    void throwUntilPlaced(std::size_t die, std::optional<int> wanted = {})
    {
        const std::size_t place = screen.m_place;
        while (screen.m_board.face(place) == 0) {
            game.run([&] { screen.m_leg.isLast = false; }); // the throw before's, until this one's first leg
            fling(die);
            if (wanted) {
                ASSERT_TRUE(game.runUntil([&] { return screen.m_awaitingThrow || screen.m_leg.isLast; }, 30'000));
                std::uint32_t seed = 0;
                while (FRandom(seed).random(1, 6) != *wanted)
                    ++seed;
                game.run([&] { service<FRandom>().seed(seed); });
            }
            ASSERT_TRUE(
                game.runUntil([&] { return screen.m_awaitingThrow || screen.m_board.face(place) != 0; }, 30'000));
        }
    }

    /// The face on the die's own picture, from one to six.
    int shownFace(std::size_t die) const { return screen.m_tumbles[die]->getFrame() + 1; }

    /// Makes the wrong call when there is one to make, and goes on to the next throw or the checks.
    void callWrongly()
    {
        ASSERT_TRUE(
            game.runUntil([&] { return screen.m_callOffered || screen.m_awaitingThrow || screen.m_place == 4; }));
        if (!screen.m_callOffered)
            return;
        const std::size_t place = screen.m_place;
        const bool higher =
            WrenBoard::rightCall(screen.m_board.digit(place), screen.m_board.face(place)) == Call::k_higher;
        game.click(higher ? *screen.m_lower : *screen.m_higher);
        ++m_wrongCalls;
    }

    /// The texts of the bubbles that are up.
    std::vector<std::wstring> shownBubbles() const
    {
        std::vector<std::wstring> texts;
        for (const FHandle<FWidget>& child : screen.children())
            if (const auto* bubble = dynamic_cast<const MessagePopup*>(child.get()); bubble && bubble->isVisible())
                texts.push_back(*childOf<FLabel>(*bubble).getText());
        return texts;
    }

    FPoint home(std::size_t die) const { return screen.m_homes[die]; }
    bool isAtHome(std::size_t die) const { return screen.m_corners[die] == home(die); }
    FRect homeOnScreen(std::size_t die) const
    {
        const FImage& image = *screen.m_dice[die];
        const FRect rect = FRect::at(home(die), image.getSize());
        return FRect::between(image.mapToScreen(rect.topLeft()), image.mapToScreen({rect.right, rect.bottom}));
    }
    std::size_t place() const { return screen.m_place; }
    int price() const { return screen.m_prizeProduct->roundedPrice(); }
    bool isAwaitingThrow() const { return screen.m_awaitingThrow; }
    const DieThrow::Leg& leg() const { return screen.m_leg; }
    std::optional<std::size_t> held() const { return screen.m_held; }
    bool isCallOffered() const { return screen.m_callOffered; }
    int face(std::size_t place) const { return screen.m_board.face(place); }
    int digit(std::size_t place) const { return screen.m_board.digit(place); }
    /// Once a die has landed, before it is placed: what the host names is what counts.
    void setFace(std::size_t place, int face)
    {
        game.run([&] { screen.m_board.setFace(place, face); });
    }

    GameRun game;
    Game_WrenScreen& screen = game.show<Game_WrenScreen>(game.model().startMiniGame(k_screenWren));
    int m_wrongCalls = 0;
};

TEST_F(WrenPlayTest, ADieThatIsNotFlungGoesHomeAndABubbleSaysWhy)
{
    const FRect felt = screen.m_landingZone->getRect();
    const auto onSet = [&](FPoint point) { return screen.m_landingZone->mapToScreen(point); };
    const struct {
        const char* how;
        std::optional<FPoint> to;
        const FText& reason;
    } k_refusals[] = {
        {"clicked", std::nullopt, screen.m_stillHint},
        {"let go over the far rim", onSet({felt.center().x, felt.top - 20}), screen.m_farEndHint},
        {"let go beside the table", onSet({felt.right + 60, felt.bottom + 30}), screen.m_offTableHint},
    };
    for (const auto& [how, to, reason] : k_refusals) {
        if (to)
            game.drag(centreOf(1), *to, 8);
        else
            game.click(centreOf(1));
        game.advance(400);
        EXPECT_EQ(screen.m_dice[1]->getPosition(), home(1)) << how;
        EXPECT_TRUE(isAwaitingThrow()) << how;
        EXPECT_EQ(shownBubbles(), std::vector{*reason}) << how;
    }
    EXPECT_EQ(face(0), 0);
}

class WrenPictureTest : public WrenPlayTest {
protected:
    WrenPictureTest() : WrenPlayTest({.pictures = true}) {}
};

TEST_F(WrenPictureTest, EachDieAtHomeIsPickedUpJustInsideItsDrawnOutline)
{
    // Before any bubble comes up over the dice.
    std::vector<std::vector<FPoint>> aims;
    for (std::size_t die = 0; die < 4; ++die) {
        aims.push_back(edgeAimsAt(game, *screen.m_dice[die]));
        ASSERT_FALSE(aims.back().empty()) << "die " << die;
    }
    for (std::size_t die = 0; die < 4; ++die) {
        for (const FPoint aim : aims[die]) {
            game.press(aim);
            EXPECT_EQ(held(), die) << "die " << die << " at " << aim.x << ", " << aim.y;
            game.release(aim);
            game.advance(400);
            ASSERT_TRUE(isAwaitingThrow());
        }
    }
}

TEST_F(WrenPlayTest, ADieLetGoAsItCrossesTheLineIsThrown)
{
    // Half of it is past the line when the pointer lets go.
    const int lineY = screen.m_landingZone->getRect().bottom;
    const FRect die = FRect::at(home(3), screen.m_dice[3]->getSize());
    game.drag(centreOf(3), screen.m_landingZone->mapToScreen({die.center().x, lineY}), 8);
    game.advance(50);
    EXPECT_TRUE(shownBubbles().empty());
    EXPECT_FALSE(isAwaitingThrow());
}

TEST_F(WrenPlayTest, AThrowThatStopsBeforeTheLineIsToldSoAndTheDieGoesHome)
{
    // Flung sideways, the die never reaches the landing zone.
    game.drag(centreOf(2), centreOf(2) + FPoint{40, 0}, 8);
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_tooShortText; }));
    awaitThrow();
    EXPECT_EQ(screen.m_dice[2]->getPosition(), home(2));
    EXPECT_EQ(face(0), 0);
}

TEST_F(WrenPlayTest, APlacedDieCanBeThrownAgainAndALossIsFiledAsGradeOne)
{
    throwUntilPlaced(0);
    callWrongly();
    awaitThrow();
    EXPECT_EQ(screen.m_dice[0]->getPosition(), screen.m_slots[0]->getPosition());

    throwUntilPlaced(0);
    ASSERT_TRUE(game.runUntil([&] { return place() == 2 || isCallOffered(); }));
    EXPECT_EQ(screen.m_dice[0]->getPosition(), screen.m_slots[1]->getPosition());
    EXPECT_TRUE(screen.m_slots[0]->isVisible());

    for (std::size_t die = 1; die < 4 && !screen.isFinished(); ++die) {
        callWrongly();
        if (place() < 4) {
            awaitThrow();
            throwUntilPlaced(die);
        }
    }
    // The host alone tells the outcome: no ticks, no crowd, no face.
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); }, [&] { callWrongly(); });
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_FALSE(cues.showed(k_moodLoseBig));
    EXPECT_NE(screen.contestantPanel()->contestant().mood(), k_moodThink) << "Still pondering a call made long ago";
    EXPECT_LT(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    ASSERT_GT(m_wrongCalls, 0) << "No call was left to the player: try another seed";
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    // The digits after the wrong call are not shown, and the host names the whole price.
    EXPECT_THAT(std::wstring(screen.dialogueBox()->typedText()), HasSubstr(formatAmount(price())));
}

// The price's first digit stands lit from the start, a glow marks the place that the next die fills, and a call left
// to the player has the contestant think until it is made and marked on its own place; the glow goes once every place
// is filled.
TEST_F(WrenPlayTest, TheFirstDigitIsLitTheNextPlaceMarkedAndEachCallShownWhereItWasMade)
{
    EXPECT_EQ(textOf(screen.m_firstDigit->getText()), std::to_wstring(price() / 10'000));
    EXPECT_TRUE(screen.m_firstGlow->isVisible());
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    for (std::size_t die = 0; die < 4; ++die) {
        awaitThrow();
        EXPECT_TRUE(screen.m_nextGlow->isVisible()) << die;
        EXPECT_EQ(screen.m_nextGlow->getCenter(), screen.m_slots[die]->getCenter()) << die;
        throwUntilPlaced(die);
        // A face that leaves the call to the player, higher for the first two places and lower for the others.
        const bool higher = die < 2;
        setFace(die, higher ? (digit(die) == 2 ? 3 : 2) : (digit(die) == 5 ? 4 : 5));
        ASSERT_TRUE(game.runUntil([&] { return isCallOffered(); }, 30'000)) << die;
        EXPECT_EQ(contestant.mood(), k_moodThink) << die;
        EXPECT_FALSE(screen.m_higherMarks[die]->isVisible() || screen.m_lowerMarks[die]->isVisible()) << die;
        game.click(higher ? *screen.m_higher : *screen.m_lower);
        EXPECT_NE(contestant.mood(), k_moodThink) << die;
        EXPECT_EQ(screen.m_higherMarks[die]->isVisible(), higher) << die;
        EXPECT_EQ(screen.m_lowerMarks[die]->isVisible(), !higher) << die;
    }
    ASSERT_TRUE(game.runUntil([&] { return !screen.m_nextGlow->isVisible() || screen.isFinished(); }, 30'000));
    EXPECT_FALSE(screen.m_nextGlow->isVisible());
}

// A die sounds as it is picked up, at each bounce off the table's rims and as it comes to rest on the felt, short of
// the line or not.
TEST_F(WrenPlayTest, ADieSoundsAsItIsPickedUpAtEachBounceAndAsItLands)
{
    bool bounced = false;
    bool landed = false;
    for (int attempt = 0; attempt < 20 && !(bounced && landed) && place() < 4; ++attempt) {
        awaitThrow();
        const std::size_t at = place();
        EffectsHeard heard(game.application().sound());
        fling(at);
        ASSERT_FALSE(isAwaitingThrow()) << "The die was not thrown";
        // The legs of the throw that a frame shows: two legs may pass within one.
        int legsSeen = 0;
        std::optional<DieThrow::Leg> last;
        ASSERT_TRUE(game.runUntil(
            [&] {
                heard.look();
                const DieThrow::Leg& now = leg();
                if (!last || now.to != last->to || now.ms != last->ms || now.isLast != last->isLast) {
                    last = now;
                    ++legsSeen;
                }
                return face(at) != 0 || isAwaitingThrow();
            },
            30'000));
        const bool counts = face(at) != 0;
        ASSERT_FALSE(heard.inOrder().empty());
        EXPECT_EQ(heard.inOrder().front(), screen.m_pickUpSound) << attempt;
        EXPECT_GE(heard.count(screen.m_bounceSound), legsSeen - 1) << attempt;
        EXPECT_EQ(heard.count(screen.m_dropSound), counts ? 1 : 0) << attempt;
        bounced = bounced || legsSeen > 1;
        landed = landed || counts;
        if (counts)
            callWrongly();
    }
    EXPECT_TRUE(bounced) << "No throw bounced";
    EXPECT_TRUE(landed) << "Every throw fell short";
}

TEST_F(WrenPlayTest, FourFacesEqualToTheirDigitsWinWithNothingToCheck)
{
    for (std::size_t die = 0; die < 4; ++die) {
        awaitThrow();
        throwUntilPlaced(die);
        setFace(die, digit(die));
    }
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 120'000));
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
}

TEST_F(WrenPlayTest, BothEndFacesComeUpAndShowAsThrown)
{
    for (const auto& [die, wanted] : {std::pair<std::size_t, int>(0, 6), {1, 1}}) {
        awaitThrow();
        throwUntilPlaced(die, wanted);
        EXPECT_EQ(face(die), wanted);
        EXPECT_EQ(shownFace(die), wanted) << "The die shows another face than the one named";
    }
}

TEST_F(WrenPlayTest, ARightCallFirstDoesNotSaveAWrongOneAfterIt)
{
    for (std::size_t die = 0; die < 4; ++die) {
        awaitThrow();
        throwUntilPlaced(die);
        if (die == 0) // a one or a six, which calls itself, and rightly
            setFace(die, digit(die) == 1 ? 6 : 1);
        else if (die == 1) // a face that leaves the call to the player
            setFace(die, digit(die) == 2 ? 3 : 2);
        else
            setFace(die, digit(die));
        if (die == 1)
            callWrongly();
    }
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 120'000));
    EXPECT_EQ(m_wrongCalls, 1);
    EXPECT_FALSE(screen.result()->won);
}

TEST_F(WrenPlayTest, TheThrowsHintsPointAtTheLineAndAtADieAtHomeAndLeaveTheDiceAtHomeWhole)
{
    // Before any throw, and with the last die on the board.
    for (const bool lastPlaced : {false, true}) {
        if (lastPlaced) {
            throwUntilPlaced(3);
            callWrongly();
            awaitThrow();
        }
        ASSERT_EQ(screen.popups().size(), 2U) << lastPlaced;
        const FPoint atTheDie = pointedAt(*screen.popups()[0]);
        const FPoint atTheLine = pointedAt(*screen.popups()[1]);
        EXPECT_EQ(atTheLine.y, screen.m_landingZone->screenRect().bottom) << lastPlaced;
        std::vector<std::pair<FRect, std::string>> diceAtHome;
        bool pointsAtOne = false;
        for (std::size_t die = 0; die < 4; ++die)
            if (isAtHome(die)) {
                const FRect rect = homeOnScreen(die);
                diceAtHome.emplace_back(rect, "die " + std::to_string(die));
                pointsAtOne = pointsAtOne || rect.contains(atTheDie);
            }
        EXPECT_EQ(diceAtHome.size(), lastPlaced ? 3U : 4U);
        EXPECT_TRUE(pointsAtOne) << lastPlaced;
        EXPECT_TRUE(hintsLeaveRects(screen, diceAtHome)) << lastPlaced;
    }
}

namespace {

/// With this seed the dice leave a call to the player in every column.
class WrenEveryCallTest : public WrenPlayTest {
protected:
    WrenEveryCallTest() : WrenPlayTest({.seed = 6}) {}
};

} // namespace

TEST_F(WrenEveryCallTest, EachCallsHintPointsAtTheHigherButtonOfItsOwnColumnAndLeavesTheButtonsAndTheDiceWhole)
{
    std::set<std::size_t> called;
    for (std::size_t die = 0; die < 4 && place() < 4; ++die) {
        throwUntilPlaced(die);
        ASSERT_TRUE(game.runUntil([&] { return isCallOffered() || isAwaitingThrow() || place() == 4; }));
        if (isCallOffered()) {
            called.insert(place());
            ASSERT_EQ(screen.popups().size(), 1U) << place();
            EXPECT_TRUE(screen.m_higher->screenRect().contains(pointedAt(*screen.popups().front()))) << place();
            // The buttons, and the die that the call is about, with those before it and the first digit.
            std::vector<const FWidget*> seen{screen.m_higher.get(), screen.m_lower.get(), screen.m_firstDigit.get()};
            for (std::size_t before = 0; before <= place(); ++before)
                seen.push_back(screen.m_slots[before].get());
            EXPECT_TRUE(hintsLeaveWhole(screen, seen)) << place();
        }
        callWrongly();
        if (place() < 4)
            awaitThrow();
    }
    EXPECT_EQ(called.size(), 4U) << "Not every column was left to the player: try another seed";
}
