#include "framework/core/FRandom.h"
#include "game/pricing/avocet/AvocetRules.h"
#include "game/pricing/avocet/Game_AvocetScreen.h"
#include "game_harness/Cues.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

TEST(AvocetTest, ThePriceComesRoundWhereverItLiesAmongNumbersFromNoughtTo99)
{
    FRandom random(1);
    std::set<std::size_t> places;
    std::set<int> others;
    for (int deal = 0; deal < 100; ++deal) {
        AvocetWheel wheel(4305, random);
        wheel.turn();
        ASSERT_EQ(wheel.reading(), wheel.number(7) * 100 + wheel.number(0));
        for (int turn = 1; turn < 8 && wheel.reading() != 4305; ++turn)
            wheel.turn();
        ASSERT_EQ(wheel.reading(), 4305);
        places.insert(wheel.pointerIndex());
        for (std::size_t index = 2; index < AvocetWheel::k_numbers; ++index)
            others.insert(wheel.number(wheel.pointerIndex() + index));
    }
    EXPECT_EQ(places.size(), 8u);
    EXPECT_EQ(others.size(), 100u);
    EXPECT_EQ(*others.begin(), 0);
    EXPECT_EQ(*others.rbegin(), 99);
}

/// Plays the real screen. A friend of the screen.
class AvocetPlayTest : public testing::TestWithParam<bool> {
protected:
    bool isTurning() const { return screen.m_turnElapsedMs.has_value(); }
    int turnedMs() const { return screen.m_turnElapsedMs.value_or(0); }
    bool isResting() const { return screen.m_stop->isVisible() && !isTurning(); }
    const AvocetWheel& wheel() const { return screen.m_wheel; }
    int price() const { return screen.m_prizeProduct->roundedPrice(); }
    float rotation() const { return screen.m_record->getRotation(); }
    /// A notch of the wheel, and then so much of the turn to the next, as their frames would bring them.
    void turn(int turnedMs = k_turnMs)
    {
        screen.onWheelTick();
        screen.onUpdate(turnedMs);
    }

    static constexpr int k_turnMs = 1000;

    // A record with numbers below ten on it.
    GameRun game{{.seed = 6}};
    Game_AvocetScreen& screen = game.show<Game_AvocetScreen>(game.model().startMiniGame(k_screenAvocet));
};

TEST_P(AvocetPlayTest, StopCountsOnlyBetweenTurnsWhichAPauseHolds)
{
    for (std::size_t index = 0; index < AvocetWheel::k_numbers; ++index) {
        const int number = wheel().number(index);
        EXPECT_EQ(*screen.m_numbers[index]->getText(), (number < 10 ? L"0" : L"") + std::to_wstring(number));
    }

    // The contestant thinks hard as the wheel starts to turn.
    ASSERT_TRUE(game.runUntil([&] { return turnedMs() > 300; }, 90'000));
    EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodThinkHard);
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_slideSound);
    game.click(*screen.m_stop);
    game.run([&] { screen.pauseGame(); });
    const float held = screen.m_record->getRotation();
    game.advance(3000);
    EXPECT_EQ(screen.m_record->getRotation(), held);
    EXPECT_TRUE(isTurning());
    game.run([&] { screen.resumeGame(); });
    ASSERT_TRUE(game.runUntil([&] { return isResting(); }));
    EXPECT_EQ(screen.m_record->getRotation(), AvocetWheel::k_turnAngle);
    EXPECT_TRUE(screen.m_stop->isVisible());
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_restSound);
    // The host tells the rules as the wheel comes into view, and leaves them up while it turns.
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == *screen.m_rulesLine.text; }));

    const bool onThePrice = GetParam();
    ASSERT_TRUE(game.runUntil([&] { return isResting() && (wheel().reading() == price()) == onThePrice; }, 60'000));
    EffectsHeard heard(game.application().sound());
    const Cues cues = watchCues(
        game, screen,
        [&] {
            heard.look();
            return screen.result().has_value();
        },
        [&] { game.click(*screen.m_stop); });
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 90'000));
    // The wheel turns no more, and the shutter slides off the true price to its own sound.
    EXPECT_EQ(heard.count(screen.m_slideSound), 1);
    EXPECT_EQ(heard.count(screen.m_restSound), 0);
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_TRUE(cues.endedBig(onThePrice));
    // Stop goes, the contestant waits on the price, and the shutter slides its whole width off the true price.
    EXPECT_FALSE(screen.m_stop->isVisible());
    EXPECT_TRUE(cues.showed(k_moodAnticipation));
    EXPECT_EQ(screen.m_shutter->getPosition(), FPoint(screen.m_shutter->getWidth(), 0));
    EXPECT_EQ(textOf(screen.m_truePrice->getText()), formatAmount(price()));
    const GameResult& result = *screen.result();
    EXPECT_EQ(result.won, onThePrice);
    EXPECT_EQ(result.grade, onThePrice ? Grade::k_neutral : Grade::k_loss);
}

INSTANTIATE_TEST_SUITE_P(OnAndOffThePrice, AvocetPlayTest, testing::Bool());

using AvocetRhythmTest = AvocetPlayTest;

// A notch every two seconds: a turn of one, then a rest of one in which Stop counts.
TEST_F(AvocetRhythmTest, TheWheelTurnsForASecondAndRestsForASecond)
{
    ASSERT_TRUE(game.runUntil([&] { return isResting(); }, 90'000));
    game.advance(900);
    EXPECT_TRUE(isResting());
    EXPECT_TRUE(screen.m_stop->isEnabled());
    game.advance(200);
    EXPECT_TRUE(isTurning());
    EXPECT_FALSE(screen.m_stop->isEnabled());
    game.advance(800);
    EXPECT_TRUE(isTurning());
    game.advance(200);
    EXPECT_TRUE(isResting());
}

using AvocetLongPlayTest = AvocetPlayTest;

TEST_F(AvocetLongPlayTest, FiftyDaysOfTurnsStillStopEachOnANotchAndTurnSmoothlyBetween)
{
    // A turn and its rest take two seconds. Past some eight days of them, a float of degrees no longer holds every
    // notch.
    constexpr int k_turns = 50 * 24 * 3600 / 2;
    ASSERT_TRUE(game.runUntil([&] { return isResting(); }, 90'000));
    game.run([&] {
        for (int made = 1; made < k_turns; ++made)
            turn();
    });
    const auto degreesRound = [](float degrees) { return std::fmod(std::fmod(-degrees, 360.f) + 360.f, 360.f); };
    const float notch = -AvocetWheel::k_turnAngle;
    const float due = static_cast<float>(k_turns % AvocetWheel::k_numbers) * notch;
    EXPECT_NEAR(degreesRound(rotation()), due, 0.01);
    game.run([&] { turn(k_turnMs / 2); });
    EXPECT_NEAR(degreesRound(rotation()), due + notch / 2, 0.01);
}

TEST(AvocetTest, TheStopHintKeepsToItsLinesAndLeavesThePrizeThePriceAndTheContestantInSight)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        GameRun game({.language = language});
        auto& screen = game.show<Game_AvocetScreen>(game.model().startMiniGame(k_screenAvocet));
        ASSERT_TRUE(game.runUntil([&] { return !screen.popups().empty(); }, 90'000));
        EXPECT_TRUE(hintsStandClear(screen, {screen.m_stop.get()})) << static_cast<int>(language);
        EXPECT_TRUE(
            hintsLeaveWhole(screen, {screen.m_prize.get(), screen.m_truePrice.get(), screen.dialogueBox().get()}))
            << static_cast<int>(language);
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << static_cast<int>(language);
    }
}
