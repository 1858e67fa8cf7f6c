#include "game/pricing/egret/EgretPutt.h"

#include "game/pricing/egret/EgretBall.h"
#include "game/pricing/egret/EgretGreen.h"
#include "game/pricing/egret/EgretPutting.h"
#include "game/pricing/egret/Game_EgretScreen.h"
#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

float length(FPointF v)
{
    return std::hypot(v.x, v.y);
}

bool isFinite(FPointF v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Steps until the ball is holed or has stopped; the number of steps, or -1 when it is still going.
int rollOut(EgretBall& ball, int steps = 10'000)
{
    for (int step = 1; step <= steps; ++step) {
        ball.step();
        if (ball.isHoled() || ball.hasStopped())
            return step;
    }
    return -1;
}

/// The green of each level as the game lays it from its bank's pictures.
class EgretGreenTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GameRun game;
        auto& screen = game.show<Game_EgretScreen>(game.model().startMiniGame(k_screenEgret));
        s_pictures = EgretPutting::greenPictures(screen);
        s_width = screen.m_greenLayer->getWidth();
    }

    static EgretGreen green(int level) { return {level, s_width, s_pictures}; }

    static EgretPutt putt(int level)
    {
        const EgretGreen laid = green(level);
        const FPoint tee = laid.tee();
        return {level,
                laid.map().screenToGround(toFloat(tee)),
                laid.backLine(),
                {laid.screenAngle(tee), laid.groundAngle(tee)}};
    }

    static inline EgretGreen::Pictures s_pictures;
    static inline int s_width = 0;
};

} // namespace

TEST(EgretPuttTest, TheStrokeGoesWhereTheArrowPointsAtTheLevelsSpeed)
{
    struct Case {
        int level;
        float degrees;
        FPointF velocity;
    };
    const Case cases[] = {
        {1, 0, {0, -0.2f}},  {4, 0, {0, -0.025f}}, {2, 0, {0, -0.15f}},
        {3, 90, {-0.1f, 0}}, {1, -90, {0.2f, 0}},  {7, 10, {0, 0}},
    };
    for (const auto& [level, degrees, expected] : cases) {
        const FPointF velocity = EgretBall::strokeVelocity(level, degrees);
        EXPECT_NEAR(velocity.x, expected.x, 1e-5) << level << " at " << degrees;
        EXPECT_NEAR(velocity.y, expected.y, 1e-5) << level << " at " << degrees;
    }
    // Straight up the green the ball keeps its line exactly.
    EgretBall ball({0.25f, 8}, 0);
    ball.strike(EgretBall::strokeVelocity(1, 0));
    rollOut(ball);
    EXPECT_EQ(ball.position().x, 0.25f);

    // A swing that has no range, or loses it all at the shortest putt, strikes straight rather than dividing by it.
    for (const auto& [level, aim] : {std::pair{1, EgretPutt::Aim{0, 0}}, std::pair{4, EgretPutt::Aim{8, 5}}}) {
        EgretPutt putt(level, {0, 0.7f}, 0, aim);
        EXPECT_EQ(putt.aim().screenAngle, 0);
        EXPECT_EQ(putt.rotation(), 0);
        putt.strike(putt.rotation());
        EXPECT_EQ(putt.ball().velocity().x, 0);
        EXPECT_NEAR(putt.ball().velocity().y, -EgretBall::strokeSpeed(level), 1e-6);
    }
}

TEST(EgretPuttTest, ABallThatFallsIntoTheCupIsHoledHoweverSlowly)
{
    // Creeping over the rim, and lying right on the hole's centre, where no line through the two has a direction.
    for (const FPointF start : {FPointF{0.12f, 0}, FPointF{0, 0}}) {
        EgretBall ball(start, 0);
        ball.strike({-0.0002f, 0});
        int steps = 0;
        while (!ball.isHoled() && steps < 100) {
            ball.step();
            ++steps;
            EXPECT_FALSE(ball.hasStopped()) << steps;
            EXPECT_TRUE(isFinite(ball.position()));
        }
        EXPECT_TRUE(ball.isHoled());
        EXPECT_EQ(ball.phase(), EgretBall::Phase::k_captured);
        // It sinks by 2/K a step once it has been caught.
        EXPECT_LE(steps, 14);
    }
    // A ball that stops short on the green has missed.
    EgretBall shortOne({0, 2}, 0);
    shortOne.strike(EgretBall::strokeVelocity(4, 0));
    EXPECT_GT(rollOut(shortOne), 0);
    EXPECT_TRUE(shortOne.hasStopped());
    EXPECT_FALSE(shortOne.isHoled());
    EXPECT_NEAR(shortOne.position().y, 2 - 0.78f, 0.02f);
}

TEST(EgretPuttTest, TheBackWallSendsABallBackOnceAStepAndSaysSoOnce)
{
    // Straight behind the hole, on the line x = 0 that has no slope.
    EgretBall ball({0, -0.9f}, 0);
    ball.strike({0, -0.1f});
    ball.step();
    EXPECT_EQ(ball.phase(), EgretBall::Phase::k_backWall);
    EXPECT_TRUE(isFinite(ball.velocity()));
    EXPECT_EQ(ball.velocity().x, 0);
    EXPECT_GT(ball.velocity().y, 0);
    EXPECT_LT(length(ball.velocity()), 0.1f);
    ball.step();
    EXPECT_TRUE(ball.takeWallHit());
    EXPECT_FALSE(ball.takeWallHit());

    // Before the back line, the wall is not there: a ball rolls past the hole's side freely.
    EgretBall aside({0.9f, 0.3f}, 0);
    aside.strike({0, -0.01f});
    aside.step();
    EXPECT_EQ(aside.phase(), EgretBall::Phase::k_free);
    EXPECT_FALSE(aside.takeWallHit());
}

TEST(EgretPuttTest, TheArrowSwingsOverItsRangeInThePeriodOfItsLevelAndAPauseHoldsItAndTheBall)
{
    struct Case {
        int level;
        float periodMs;
        int range;
    };
    for (const auto& [level, periodMs, range] : {Case{1, 1230.8f, 40}, Case{2, 1600, 40}, Case{4, 4000, 30}}) {
        EgretPutt putt(level, {0, 0.7f}, 0, {40, 20});
        EXPECT_NEAR(putt.swingPeriodMs(), periodMs, 0.05f);
        EXPECT_EQ(putt.rotation(), static_cast<float>(-range));
        const int half = static_cast<int>(std::lround(periodMs / 2));
        putt.swing(half, false);
        EXPECT_NEAR(putt.rotation(), static_cast<float>(range), 0.2f) << level;
        putt.swing(half, false);
        EXPECT_NEAR(putt.rotation(), static_cast<float>(-range), 0.2f) << level;

        putt.swing(periodMs / 4, false);
        const float rotation = putt.rotation();
        putt.swing(700, true);
        EXPECT_EQ(putt.rotation(), rotation);

        putt.strike(rotation);
        putt.roll(35, false);
        const FPointF rolled = putt.ball().position();
        EXPECT_LT(rolled.y, 0.7f);
        EXPECT_FALSE(putt.roll(500, true));
        EXPECT_EQ(putt.ball().position(), rolled);
        // Nor is the pause made up after: one step is due, as if it had not been.
        putt.roll(10, false);
        EXPECT_NEAR(putt.ball().position().y, rolled.y + putt.ball().velocity().y, 1e-6f);
    }
}

TEST(EgretPuttTest, APuttEndsTheSameWayAtEveryFrameRate)
{
    struct Stroke {
        FPointF tee;
        float degrees;
    };
    // Each of these balls stops for a moment as it swings round inside the cup, which ends the putt as a miss. Judged
    // only at the end of a long frame, it would have been carried on until the cup caught it.
    for (const auto& [tee, degrees] : {Stroke{{0.4f, 1.5f}, 5.7f}, Stroke{{0.4f, 1.5f}, 9.35f},
                                       Stroke{{-0.5f, 1.5f}, -10.95f}, Stroke{{-0.5f, 1.5f}, -7.9f}}) {
        const EgretPutt aimed(3, tee, 0, {20, 20});
        const bool holes = aimed.wouldHole(degrees);
        for (const int frameMs : {7, 16, 33, 100, 500, 5000}) {
            EgretPutt putt = aimed;
            putt.strike(degrees);
            while (putt.outcome() == EgretPutt::Outcome::k_rolling)
                putt.roll(frameMs, false);
            EXPECT_EQ(putt.outcome(), holes ? EgretPutt::Outcome::k_holed : EgretPutt::Outcome::k_stopped)
                << degrees << " in frames of " << frameMs << " ms";
            // Stopped in the cup, it stays where it stopped rather than sink in the frame's remaining steps.
            EXPECT_FALSE(putt.ball().isHoled()) << degrees << " " << frameMs;
            EXPECT_LT(putt.ball().depth(), 100) << degrees << " " << frameMs;
        }
    }
}

TEST(EgretPuttTest, ASecondPuttStartsFromTheTeeWithTheSwingWhereItWas)
{
    EgretPutt putt(2, {0.1f, 2}, 0, {30, 15});
    EXPECT_EQ(putt.putt(), 1);
    putt.swing(300, false);
    putt.strike(putt.rotation());
    putt.roll(400, false);
    putt.missed();
    putt.placeBallOnTee();
    EXPECT_EQ(putt.putt(), 2);
    EXPECT_EQ(putt.puttsLeft(), 1);
    EXPECT_EQ(putt.ball().position(), (FPointF{0.1f, 2}));
    EXPECT_EQ(length(putt.ball().velocity()), 0);
    EXPECT_EQ(putt.aimMs(), 300);
}

TEST_F(EgretGreenTest, TheHoleLiesOnTheFarEndsRowAndEveryTeeWithinReach)
{
    for (int level = 1; level <= 4; ++level) {
        const EgretGreen laid = green(level);
        const float zoom = EgretGreen::k_zoomFactors[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(laid.zoom(), zoom);
        const FRect& farLeft = laid.pieces().at(1).rect;
        EXPECT_EQ(laid.pieces().at(0).rect.left, farLeft.right - 1);
        EXPECT_NEAR(static_cast<float>(laid.hole().x), static_cast<float>(farLeft.left) + 357.5f * zoom, 1);
        EXPECT_NEAR(static_cast<float>(laid.hole().y), static_cast<float>(farLeft.top) + 156.1f * zoom, 1);
        EXPECT_NEAR(laid.holeRow(), laid.hole().y, 1);
        EXPECT_NEAR(laid.backLine(), 0, 0.03f);
        // Ground and screen map back and forth.
        const FPointF teeOnGround = laid.map().screenToGround(toFloat(laid.tee()));
        const FPointF back = laid.map().toScreen(teeOnGround);
        EXPECT_NEAR(back.x, static_cast<float>(laid.tee().x), 0.01f);
        EXPECT_NEAR(back.y, static_cast<float>(laid.tee().y), 0.01f);
        EXPECT_GT(laid.tee().y, laid.holeRow());
        // A stroke rolls past the hole's centre before friction stops it.
        EgretBall ball({0, teeOnGround.y}, laid.backLine());
        ball.strike(EgretBall::strokeVelocity(level, 0));
        while (!ball.hasStopped() && ball.phase() != EgretBall::Phase::k_captured)
            ball.step();
        EXPECT_EQ(ball.phase(), EgretBall::Phase::k_captured) << level;
    }
    EXPECT_LE(green(4).tee().y - green(4).holeRow(), 93);
    EXPECT_LE(green(4).map().screenToGround(toFloat(green(4).tee())).y, 0.9f);
}

TEST_F(EgretGreenTest, APressTimedByTheSwingingArrowHolesOrMissesAtWill)
{
    for (const int level : {1, 2, 3, 4}) {
        for (const bool toHole : {true, false}) {
            EgretPutt play = putt(level);
            EXPECT_GT(play.aim().screenAngle, 0);
            play.swing(137, false);
            const std::optional<int> ms = play.msUntilTurn(toHole, 20);
            ASSERT_TRUE(ms.has_value()) << level;
            EXPECT_GE(*ms, 20);
            EXPECT_LT(static_cast<float>(*ms), 2 * play.swingPeriodMs() + 20);
            // A frame late or early still does.
            for (const int offBy : {-16, 0, 16}) {
                EgretPutt timed = play;
                timed.swing(*ms + offBy, false);
                timed.strike(timed.rotation());
                while (!timed.ball().isHoled() && !timed.ball().hasStopped())
                    timed.roll(16, false);
                EXPECT_EQ(timed.ball().isHoled(), toHole) << "level " << level << " off by " << offBy;
            }
        }
    }
}
