#include "game/model/products/ProductScript.h"
#include "game/pricing/quail/Game_QuailScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "game_harness/PricedProducts.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::IsEmpty;

TEST(QuailTest, EachDialMustShowItsDigitOfThePriceAndTurnsRoundToTheSmallest)
{
    struct Case {
        int price;
        std::array<int, QuailLock::k_dials> rightPositions;
    };
    for (const Case& test : {Case{512, {2, 0, 1}}, Case{102, {1, 0, 2}}, Case{987, {2, 1, 0}}, Case{345, {0, 1, 2}}}) {
        QuailLock lock(test.price);
        for (std::size_t dial = 0; dial < QuailLock::k_dials; ++dial) {
            EXPECT_EQ(lock.rightPosition(dial), test.rightPositions[dial]) << test.price << ' ' << dial;
            for (int turn = 0; turn < test.rightPositions[dial]; ++turn)
                lock.turn(dial);
        }
        EXPECT_TRUE(lock.isOpen()) << test.price;
        EXPECT_FALSE(lock.showsADigitTwice());
    }

    // Any two dials at one digit show it twice, whichever two they are.
    for (const std::size_t still : {0u, 1u, 2u}) {
        QuailLock pair(512);
        pair.turn(still);
        EXPECT_TRUE(pair.showsADigitTwice()) << still;
        for (int turn = 0; turn < 2; ++turn)
            pair.turn((still + 1) % QuailLock::k_dials);
        EXPECT_FALSE(pair.showsADigitTwice()) << still;
    }

    QuailLock lock(512);
    EXPECT_EQ(lock.digitAt(0), 1);
    EXPECT_EQ(lock.digitAt(2), 5);
    EXPECT_TRUE(lock.showsADigitTwice());
    for (int turn = 0; turn < 3; ++turn)
        lock.turn(1);
    EXPECT_EQ(lock.position(1), 0);
    for (const int price : {511, 99, 1234, 0})
        EXPECT_THROW(QuailLock{price}, std::invalid_argument) << price;
}

TEST(QuailTest, ACombinationIsOneProductOfThreeDifferentDigits)
{
    const auto fits = [](std::initializer_list<float> prices) {
        return fitsScriptRule(k_scriptQuail, k_lineItems, productsAt(prices));
    };
    EXPECT_EQ(fits({102}), true);
    EXPECT_EQ(fits({987}), true);
    EXPECT_EQ(fits({512.4f}), true);
    EXPECT_EQ(fits({511}), false);
    EXPECT_EQ(fits({101.9f}), false);
    EXPECT_EQ(fits({987.5f}), false);
    EXPECT_EQ(fits({1023}), false);
    EXPECT_EQ(fits({512, 634}), false);
}

/// Plays the real screen with the combination 512.
class QuailPlayTest : public testing::Test {
protected:
    /// By default, once the handle can be tried.
    explicit QuailPlayTest(bool awaitTheHandle = true)
    {
        game.run([&] { screen.m_lock = QuailLock(512); });
        if (awaitTheHandle) {
            EXPECT_TRUE(awaitHandle());
        }
    }

    bool awaitHandle()
    {
        return game.runUntil([&] { return game.findPointOn(*screen.m_open).has_value(); }, 120'000);
    }

    void click(std::size_t dial) { game.click(screen.m_dialButtons.at(dial)->button()); }
    void awaitRest(std::size_t dial)
    {
        ASSERT_TRUE(game.runUntil([&] { return !screen.m_turning.at(dial); }, 2000));
    }
    void turn(std::size_t dial, int times)
    {
        for (int turn = 0; turn < times; ++turn) {
            click(dial);
            awaitRest(dial);
        }
    }
    const FButton& glowOf(std::size_t dial) const { return screen.m_dialButtons.at(dial)->button(); }
    void tryTheHandle() { game.click(*screen.m_open); }
    const FButton& handle() const { return *screen.m_open; }

    int position(std::size_t dial) const { return screen.m_lock.position(dial); }
    float angle(std::size_t dial) const { return screen.m_dials.at(dial)->getRotation(); }
    bool dialsEnabled() const { return screen.m_inputEnabled; }
    const FWidget& wheel() const { return *screen.m_wheels[0]; }
    const FWidget& dial(std::size_t dial) const { return *screen.m_dials.at(dial); }
    const FFrameAnimation& chaseLights() const { return *screen.m_chaseLights; }
    const FFrameAnimation& lossLamp() const { return *screen.m_lossLampLight; }
    int elapsed() const { return screen.elapsedMs(); }
    bool signShown(bool open) const { return (open ? screen.m_openSign : screen.m_shutSign)->isVisible(); }

    GameRun game;
    Game_QuailScreen& screen = game.show<Game_QuailScreen>(game.model().startMiniGame(k_screenQuail));
};

class QuailHintsTest : public testing::Test {
protected:
    static testing::AssertionResult standClear(const Game_QuailScreen& screen)
    {
        return hintsStandClear(screen, {&screen.m_dialButtons[0]->button(), &screen.m_dialButtons[1]->button(),
                                        &screen.m_dialButtons[2]->button(), screen.m_open.get()});
    }
};

TEST_F(QuailHintsTest, TheHintsStandClearOfTheDialsTheHandleAndEachOtherInBothLanguages)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        GameRun game(GameRun::Options{.language = language});
        auto& screen = game.show<Game_QuailScreen>(game.model().startMiniGame(k_screenQuail));
        ASSERT_TRUE(game.runUntil([&] { return !screen.popups().empty(); }, 120'000));
        EXPECT_TRUE(standClear(screen)) << static_cast<int>(language);
    }
}

TEST_F(QuailPlayTest, TwoThenNoneThenOneTurnOpenTheSafeForFiveHundredAndTwelveAfterTheWheelsHaveSpun)
{
    turn(0, 2);
    turn(2, 1);
    EXPECT_EQ(angle(0), -240);
    tryTheHandle();
    ASSERT_TRUE(game.runUntil([&] { return wheel().getRotation() > 0; }, 20'000));
    const int spinStart = elapsed();
    int openedAt = 0;
    const Cues cues = watchCues(game, screen, [&] {
        openedAt = elapsed();
        return signShown(true);
    });
    EXPECT_NEAR(openedAt - spinStart, 5000, 40);
    EXPECT_EQ(cues.ticks(), 8);
    EXPECT_TRUE(cues.ticksEvery(200));
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 20'000));
    ASSERT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    EXPECT_EQ(screen.result()->prizes.size(), 2u);
}

TEST_F(QuailPlayTest, ADialTurnsAThirdRoundInHalfASecondAndTheWheelsFourHundredDegreesInFive)
{
    turn(0, 2);
    click(2);
    expectTurnsTo(game, dial(2), -120, 500);
    tryTheHandle();
    expectTurnsTo(game, wheel(), 400, 5000, EasingCurve::k_linear, 20'000);
}

TEST_F(QuailPlayTest, AnOpenSafeChasesItsFiveLightsOnceASecond)
{
    turn(0, 2);
    turn(2, 1);
    tryTheHandle();
    ASSERT_TRUE(game.runUntil([&] { return signShown(true); }, 20'000));
    EXPECT_THAT(framesOver(game, chaseLights(), 2000), testing::ElementsAre(0, 1, 2, 3, 4, 0, 1, 2, 3, 4));
}

TEST_F(QuailPlayTest, AShutSafeBlinksItsLampTwiceASecond)
{
    turn(0, 1);
    turn(1, 2);
    tryTheHandle();
    ASSERT_TRUE(game.runUntil([&] { return signShown(false); }, 20'000));
    EXPECT_THAT(framesOver(game, lossLamp(), 1000), testing::ElementsAre(0, 1, 0, 1));
}

TEST_F(QuailPlayTest, TwoDialsAtOneDigitAreRefusedAndPlayGoesOn)
{
    turn(0, 1);
    // The handle is a disc: aim within its round edge.
    EXPECT_THAT(missedAims(game, handle(), handle().getWidth() * 3 / 20), IsEmpty());
    game.click(handle().mapToScreen(aimsAt(handle().getRect(), handle().getWidth() * 3 / 20)[6]));
    game.advance(8000);
    EXPECT_TRUE(dialsEnabled());
    EXPECT_FALSE(screen.result());
    EXPECT_EQ(position(0), 1);
    EXPECT_EQ(position(1), 0);
    EXPECT_EQ(wheel().getRotation(), 0);
}

TEST_F(QuailPlayTest, AClickWhileADialTurnsIsLostAndAThirdTurnBringsItRoundWithoutWinding)
{
    click(1);
    click(1);
    click(2);
    EXPECT_EQ(position(1), 1);
    EXPECT_EQ(position(2), 1);
    awaitRest(1);
    turn(1, 2);
    EXPECT_EQ(angle(1), -360);
    turn(1, 1);
    EXPECT_EQ(position(1), 1);
    EXPECT_EQ(angle(1), -120);
}

TEST_F(QuailPlayTest, AReleaseOnADialsSquareTurnsItEvenUnderTheShadowOfItsNotchAndNowhereElse)
{
    const FWidget& face = *screen.m_dials[1];
    const FButton& glow = glowOf(1);
    const int w = face.getWidth();
    const int h = face.getHeight();
    const struct {
        FPoint point;
        PointerButton button;
        bool turns;
    } cases[] = {
        {{w / 2, 0}, PointerButton::k_left, true},       // the top row, straight under the notch
        {{w / 2, 5}, PointerButton::k_left, true},       // still in the notch's shadow
        {{w / 2, -1}, PointerButton::k_left, false},     // the rim, above the square
        {{1, 1}, PointerButton::k_left, true},           // a corner of the square, off the round face
        {{-1, h / 2}, PointerButton::k_left, false},     // beside it
        {{w - 1, h - 1}, PointerButton::k_left, true},   // the far corner
        {{w / 2, h / 2}, PointerButton::k_right, false}, // the other button
    };
    int turns = 0;
    for (const auto& [point, button, turning] : cases) {
        const FPoint at = face.mapToScreen(face.getPosition() + point);
        if (button == PointerButton::k_left) {
            // Where a release turns the dial, the pointer lights it first.
            const FWidget* met = game.widgetAt(at);
            EXPECT_EQ(met && met->isWithin(glow), turning) << point.x << ", " << point.y;
            game.movePointer(at);
            EXPECT_EQ(glow.getState() == FButtonSkin::k_hover, turning) << point.x << ", " << point.y;
        }
        game.click(at, button);
        awaitRest(1);
        turns += turning ? 1 : 0;
        EXPECT_EQ(position(1), turns % 3) << point.x << ", " << point.y;
    }
    EXPECT_EQ(position(0), 0);
    EXPECT_EQ(position(2), 0);
}

TEST_F(QuailPlayTest, TheHandleStandsClearOfEveryDialsGlow)
{
    // The glow's ring reaches this far beyond the dial's rim, before its blur.
    constexpr double k_glowReach = 14;
    const FRect handle = screen.m_open->getRect();
    for (std::size_t dial = 0; dial < QuailLock::k_dials; ++dial) {
        const FRect face = screen.m_dials.at(dial)->getRect();
        const FPoint apart = handle.center() - face.center();
        EXPECT_GE(std::hypot(apart.x, apart.y), handle.width() / 2.0 + face.width() / 2.0 + k_glowReach) << dial;
    }
}

TEST_F(QuailPlayTest, AWrongCombinationLosesAndWinsNothing)
{
    turn(0, 1);
    turn(1, 2);
    tryTheHandle();
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 40'000));
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_TRUE(screen.result()->prizes.empty());
    EXPECT_TRUE(signShown(false));
    // The safe stays shut, but the combination is not kept from the contestant.
    EXPECT_NE(screen.dialogueBox()->typedText().find(L"$512"), std::wstring_view::npos);
}

class QuailCameraTest : public QuailPlayTest {
protected:
    QuailCameraTest() : QuailPlayTest(false) {}
};

TEST_F(QuailCameraTest, TheCameraGoesToTheProductTheDialsAndBackToTheSafeInTwoSecondsEachQuicklyAtFirst)
{
    expectViewMovesTo(game, screen, 1, 2000, EasingCurve::k_easeOut, 120'000);
    expectViewMovesTo(game, screen, 2, 2000, EasingCurve::k_easeOut, 120'000);
    ASSERT_TRUE(awaitHandle());
    turn(0, 2);
    turn(2, 1);
    tryTheHandle();
    expectViewMovesTo(game, screen, 0, 2000, EasingCurve::k_easeOut);
}
