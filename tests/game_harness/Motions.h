#pragma once

#include "framework/ui/effects/FFrameAnimation.h"
#include "framework/ui/effects/FTiming.h"
#include "framework/ui/screen/FScreen.h"
#include "game_harness/GameRun.h"
#include "support/Changes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

/// A slide, a fade or both that a widget makes in a straight line.
struct Motion {
    FPoint from;
    FPoint to;
    int ms = 0;
    /// The alpha it fades to from the other end, 0 or 255, if it fades.
    std::optional<int> alphaTo;
    EasingCurve easing = EasingCurve::k_linear;
};

/// Steps the game through a move of `ms` that began in the frame before, looking at it at half the time, a few frames
/// short of the end and at the end.
template <class Halfway, class BeforeTheEnd, class AtTheEnd>
void followMove(GameRun& game, int ms, const Halfway& halfway, const BeforeTheEnd& beforeTheEnd,
                const AtTheEnd& atTheEnd)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    game.advance(ms / 2 - k_frame);
    halfway();
    game.advance(ms / 2 - 6 * k_frame);
    beforeTheEnd();
    game.advance(6 * k_frame);
    atTheEnd();
}

/// Steps the game through a motion that the widget began in the frame before, as seen in the first frame in which it
/// has moved: it is where its easing puts it at half the time, not yet there a few frames before the end, and there at
/// the end.
inline void expectMotion(GameRun& game, const FWidget& widget, const Motion& motion)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    const int distance = std::abs(motion.to.x - motion.from.x) + std::abs(motion.to.y - motion.from.y);
    const double half = ease(motion.easing, 0.5);
    followMove(
        game, motion.ms,
        [&] {
            EXPECT_NEAR(widget.getLeft(), motion.from.x + (motion.to.x - motion.from.x) * half, distance / 8 + 1)
                << "halfway";
            EXPECT_NEAR(widget.getTop(), motion.from.y + (motion.to.y - motion.from.y) * half, distance / 8 + 1)
                << "halfway";
            if (motion.alphaTo) {
                EXPECT_NEAR(widget.getAlpha(), 255 * (*motion.alphaTo == 0 ? 1 - half : half), 40) << "halfway";
            }
        },
        [&] {
            // A few frames short of the end, what is left of a linear way is a few pixels, or of the fade a few steps.
            if (motion.easing == EasingCurve::k_linear && distance * 5 * k_frame >= 2 * motion.ms) {
                EXPECT_NE(widget.getPosition(), motion.to) << "before the end";
            }
            if (motion.alphaTo && motion.easing == EasingCurve::k_linear) {
                EXPECT_NE(widget.getAlpha(), *motion.alphaTo) << "before the end";
            }
        },
        [&] {
            EXPECT_EQ(widget.getPosition(), motion.to) << "at the end";
            if (motion.alphaTo) {
                EXPECT_EQ(widget.getAlpha(), *motion.alphaTo) << "at the end";
            }
        });
}

/// Runs until the widget has left where it is, and then through its motion to `to`.
inline void expectMovesTo(GameRun& game, const FWidget& widget, FPoint to, int ms,
                          std::optional<int> alphaTo = std::nullopt, EasingCurve easing = EasingCurve::k_linear,
                          int timeoutMs = 60'000)
{
    const FPoint from = widget.getPosition();
    ASSERT_TRUE(game.runUntil([&] { return widget.getPosition() != from; }, timeoutMs)) << "it never moved";
    expectMotion(game, widget, {from, to, ms, alphaTo, easing});
}

/// Runs until the widget has begun to turn, and then follows its turn to `degrees` as `expectMotion` follows a slide:
/// at half the time, a few frames before the end when the turn is linear, and at the end.
inline void expectTurnsTo(GameRun& game, const FWidget& widget, float degrees, int ms,
                          EasingCurve easing = EasingCurve::k_linear, int timeoutMs = 60'000)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    const float from = widget.getRotation();
    ASSERT_TRUE(game.runUntil([&] { return widget.getRotation() != from; }, timeoutMs)) << "it never turned";
    const float way = degrees - from;
    followMove(
        game, ms,
        [&] { EXPECT_NEAR(widget.getRotation(), from + way * ease(easing, 0.5), std::abs(way) / 8 + 1) << "halfway"; },
        [&] {
            if (easing == EasingCurve::k_linear) {
                EXPECT_GT(std::abs(degrees - widget.getRotation()), std::abs(way) * k_frame / ms) << "before the end";
            }
        },
        [&] { EXPECT_FLOAT_EQ(widget.getRotation(), degrees) << "at the end"; });
}

/// Runs until the screen's camera has left where it stands, and then follows its move to the screen's view `view` as
/// `expectMotion` follows a slide: each of its place's three parts is where the easing puts it at half the time, not
/// yet there a few frames before the end, and there at the end.
inline void expectViewMovesTo(GameRun& game, const FScreen& screen, int view, int ms,
                              EasingCurve easing = EasingCurve::k_linear, int timeoutMs = 60'000)
{
    const FView from = screen.getCurrentView();
    const FView to = screen.getView(view);
    ASSERT_TRUE(game.runUntil([&] { return !(screen.getCurrentView() == from); }, timeoutMs)) << "it never moved";
    // Halfway each part may be an eighth of its way off, as a slide may; at the end it is there.
    const auto expectAlong = [&](double share, double slack, const char* when) {
        const FView at = screen.getCurrentView();
        EXPECT_NEAR(at.x, from.x + (to.x - from.x) * share, std::abs(to.x - from.x) * slack + 1e-9) << when;
        EXPECT_NEAR(at.y, from.y + (to.y - from.y) * share, std::abs(to.y - from.y) * slack + 1e-9) << when;
        EXPECT_NEAR(at.depth, from.depth + (to.depth - from.depth) * share,
                    std::abs(to.depth - from.depth) * slack + 1e-9)
            << when;
    };
    followMove(
        game, ms, [&] { expectAlong(ease(easing, 0.5), 1.0 / 8, "halfway"); },
        // Unlike a widget's pixels, the place is not rounded: whatever the easing, it is not there before the end.
        [&] { EXPECT_FALSE(screen.getCurrentView() == to) << "before the end"; },
        [&] { expectAlong(1, 0, "at the end"); });
}

/// The frames an animation shows over so long, in the order shown, each once for each time it comes.
inline std::vector<int> framesOver(GameRun& game, const FFrameAnimation& animation, int ms)
{
    std::vector<int> frames;
    for (int elapsed = 0; elapsed < ms; elapsed += ApplicationDriver::k_frameMs) {
        noteChange(frames, animation.getFrame());
        game.frame();
    }
    return frames;
}
