#pragma once

#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

/// A slide, a fade or both that a widget makes in a straight line at an even pace.
struct LinearMotion {
    FPoint from;
    FPoint to;
    int ms = 0;
    /// The alpha it fades to from the other end, 0 or 255, if it fades.
    std::optional<int> alphaTo;
};

/// Steps the game through a motion that the widget began in the frame before, as seen in the first frame in which it
/// has moved: it is halfway at half the time, not yet there a few frames before the end, and there at the end.
inline void expectLinearMotion(GameRun& game, const FWidget& widget, const LinearMotion& motion)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    const int distance = std::abs(motion.to.x - motion.from.x) + std::abs(motion.to.y - motion.from.y);
    game.advance(motion.ms / 2 - k_frame);
    EXPECT_NEAR(widget.getLeft(), (motion.from.x + motion.to.x) / 2, distance / 8 + 1) << "halfway";
    EXPECT_NEAR(widget.getTop(), (motion.from.y + motion.to.y) / 2, distance / 8 + 1) << "halfway";
    if (motion.alphaTo) {
        EXPECT_NEAR(widget.getAlpha(), 128, 40) << "halfway";
    }
    game.advance(motion.ms / 2 - 6 * k_frame);
    // A few frames short of the end, what is left of the way is a few pixels, or of the fade a few steps.
    if (distance * 5 * k_frame >= 2 * motion.ms) {
        EXPECT_NE(widget.getPosition(), motion.to) << "before the end";
    }
    if (motion.alphaTo) {
        EXPECT_NE(widget.getAlpha(), *motion.alphaTo) << "before the end";
    }
    game.advance(6 * k_frame);
    EXPECT_EQ(widget.getPosition(), motion.to) << "at the end";
    if (motion.alphaTo) {
        EXPECT_EQ(widget.getAlpha(), *motion.alphaTo) << "at the end";
    }
}

/// Runs until the widget has left where it is, and then through its motion to `to`.
inline void expectMovesLinearly(GameRun& game, const FWidget& widget, FPoint to, int ms,
                                std::optional<int> alphaTo = std::nullopt, int timeoutMs = 60'000)
{
    const FPoint from = widget.getPosition();
    ASSERT_TRUE(game.runUntil([&] { return widget.getPosition() != from; }, timeoutMs)) << "it never moved";
    expectLinearMotion(game, widget, {from, to, ms, alphaTo});
}
