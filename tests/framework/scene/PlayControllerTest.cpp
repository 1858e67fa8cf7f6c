#include "framework/scene/FPlayController.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using Mode = FPlayController::Mode;
using State = FPlayController::State;

FPlayController playing(Mode mode, float frames, float time = 0)
{
    FPlayController controller;
    controller.mode = mode;
    controller.setFrameCount(frames);
    controller.time = time;
    return controller;
}

} // namespace

TEST(PlayController, PlaysOnceToTheEndAndSaysSoOnce)
{
    FPlayController controller = playing(Mode::k_once, 10);
    int calls = 0;
    controller.listener = [&] { ++calls; };
    for (int i = 0; i < 4; ++i)
        controller.update(100);
    EXPECT_FLOAT_EQ(controller.time, 333.33322f);
    EXPECT_EQ(controller.frame, 9);
    EXPECT_EQ(controller.state, State::k_finished);
    controller.update(100);
    EXPECT_EQ(calls, 1);
}

TEST(PlayController, HasNothingToPlayWithOneFrameOrNone)
{
    for (FPlayController controller : {FPlayController(), playing(Mode::k_loop, 1)}) {
        controller.update(1000);
        EXPECT_EQ(controller.time, 0);
        EXPECT_EQ(controller.frame, 0);
    }
}

TEST(PlayController, ALoopReentersAtItsLoopStart)
{
    FPlayController controller = playing(Mode::k_loop, 10, 300);
    controller.loopStartFrame = 5;
    bool called = false;
    controller.listener = [&] { called = true; };
    controller.update(40);
    EXPECT_NEAR(controller.time, 340 - 333.33322f + 166.66667f, 1e-3);
    EXPECT_EQ(controller.frame, 5);
    EXPECT_EQ(controller.state, State::k_wrapped);
    EXPECT_FALSE(called) << "a loop never finishes";

    // Any loop start but 0 is one, the first frame's too.
    FPlayController second = playing(Mode::k_loop, 10, 300);
    second.loopStartFrame = 1;
    second.update(40);
    EXPECT_NEAR(second.time, 340 - 333.33322f + 33.333332f, 1e-3);
    EXPECT_EQ(second.state, State::k_wrapped);
}

TEST(PlayController, TurnsAtTheEnds)
{
    FPlayController backward = playing(Mode::k_backwardOnce, 10, 100);
    backward.update(100);
    EXPECT_EQ(backward.state, State::k_running) << "exactly 0 is not past the start";
    backward.update(1);
    EXPECT_EQ(backward.state, State::k_finished);

    FPlayController there = playing(Mode::k_thereAndBack, 10, 300);
    there.update(100);
    EXPECT_EQ(there.mode, Mode::k_backwardOnce);
    EXPECT_FLOAT_EQ(there.time, 333.33322f);

    FPlayController pingPong = playing(Mode::k_pingPong, 10);
    pingPong.update(0);
    EXPECT_EQ(pingPong.direction, -1);
    pingPong.update(50);
    EXPECT_EQ(pingPong.time, 0);
    EXPECT_EQ(pingPong.direction, 1);
}

// Only past the end is past it: a controller that stands exactly on its end after a step of nothing neither
// finishes, nor turns back, nor reverses.
TEST(PlayController, StandingExactlyOnTheEndIsNotPastIt)
{
    for (const Mode mode : {Mode::k_once, Mode::k_loop, Mode::k_thereAndBack, Mode::k_pingPong}) {
        FPlayController controller = playing(mode, 10);
        controller.time = controller.endTime;
        controller.loopStartFrame = 5; // A loop that came round would go on from there.
        bool called = false;
        controller.listener = [&] { called = true; };
        controller.update(0);
        EXPECT_EQ(controller.state, State::k_running) << static_cast<int>(mode);
        EXPECT_EQ(controller.time, controller.endTime) << static_cast<int>(mode);
        EXPECT_EQ(controller.mode, mode);
        EXPECT_EQ(controller.direction, 1) << static_cast<int>(mode);
        EXPECT_FALSE(called);
    }
}

// Past the start a backward loop comes round from the end; forward once then back finishes at the start, and says so
// once; ping-pong turns at the end as at the start.
TEST(PlayController, GoesOnPastEachEndByItsMode)
{
    FPlayController backward = playing(Mode::k_backwardLoop, 10, 100);
    backward.update(150);
    EXPECT_FLOAT_EQ(backward.time, 333.33322f - 50);
    EXPECT_EQ(backward.frame, 8);
    EXPECT_EQ(backward.state, State::k_running);

    // Taken back by exactly its length, it stands at its start, not at its end.
    FPlayController round = playing(Mode::k_backwardLoop, 10);
    round.speed = round.endTime;
    round.update(1);
    EXPECT_EQ(round.time, 0);
    EXPECT_EQ(round.frame, 0);

    FPlayController there = playing(Mode::k_thereAndBack, 10, 300);
    int calls = 0;
    there.listener = [&] { ++calls; };
    there.update(100);
    EXPECT_EQ(calls, 0) << "at the end it turns back, unfinished";
    there.update(200);
    EXPECT_FLOAT_EQ(there.time, 133.33322f);
    there.update(200);
    EXPECT_EQ(there.time, 0);
    EXPECT_EQ(there.state, State::k_finished);
    there.update(100);
    EXPECT_EQ(calls, 1);

    // At half speed, and without a loop start, a loop comes round to the start and runs on.
    FPlayController loop = playing(Mode::k_loop, 10, 300);
    loop.speed = 0.5f;
    loop.update(100);
    EXPECT_NEAR(loop.time, 350 - 333.33322f, 1e-3);
    EXPECT_EQ(loop.frame, 0);
    EXPECT_EQ(loop.state, State::k_running);

    FPlayController pingPong = playing(Mode::k_pingPong, 10, 300);
    pingPong.update(100);
    EXPECT_FLOAT_EQ(pingPong.time, 333.33322f);
    EXPECT_EQ(pingPong.direction, -1);
    pingPong.update(100);
    EXPECT_FLOAT_EQ(pingPong.time, 233.33322f);
    EXPECT_EQ(pingPong.frame, 6);
}

TEST(PlayController, AnySpeedLandsInsideTheAnimationAtOnce)
{
    constexpr float k_infinity = std::numeric_limits<float>::infinity();
    for (const Mode mode : {Mode::k_once, Mode::k_loop, Mode::k_backwardOnce, Mode::k_backwardLoop,
                            Mode::k_thereAndBack, Mode::k_pingPong}) {
        for (const float speed : {1e30f, k_infinity}) {
            FPlayController controller = playing(mode, 10, 100);
            controller.speed = speed;
            controller.update(40);
            controller.update(0);
            EXPECT_THAT(controller.time, testing::AllOf(testing::Ge(0), testing::Le(controller.endTime)))
                << static_cast<int>(mode) << " at " << speed;
            EXPECT_LE(controller.frame, 9);
        }
    }
}

// The rate is a single-precision 0.03 frames a millisecond, a little under: whole numbers of frames' worth of time
// fall just short of their frame.
TEST(PlayController, CountsFramesAtTheSinglePrecisionRate)
{
    for (const auto& [elapsedMs, frame] : {std::pair{100u, 2.0f}, {101u, 3.0f}, {200u, 5.0f}, {34u, 1.0f}}) {
        FPlayController controller = playing(Mode::k_once, 30);
        controller.update(elapsedMs);
        EXPECT_EQ(controller.frame, frame) << elapsedMs;
    }
}

TEST(PlayController, TheFrameOffsetWrapsByTheLastFrame)
{
    struct Case {
        float frame;
        std::uint32_t offset;
        float frames;
        float shown;
    };
    for (const Case& c : {
             Case{3, 12, 10, 6}, Case{3, 15, 10, 9},
             Case{0, 3, 1, 3}, // a flip book of one frame, which tracks show as their first key
             Case{0, 3, 0, 3}, Case{2, UINT32_MAX, 10, 4}, // 2 to the 32, as a float holds the sum
         }) {
        FPlayController controller = playing(Mode::k_loop, c.frames);
        controller.frame = c.frame;
        controller.frameOffset = c.offset;
        EXPECT_FLOAT_EQ(controller.currentFrame(), c.shown) << c.frame << " + " << c.offset;
    }
}
