#pragma once

#include "platform/Geometry.h"

enum class EasingCurve {
    k_linear = 0,
    k_easeOut = 1, ///< Starts fast.
    k_easeIn = 2,  ///< Starts slowly.
};

/// How far along its way, from 0 to 1, a movement is after that part of its time.
double ease(EasingCurve curve, double time);

/// Whether setting an effect up also starts it. One that is left for later waits for `start`, or for its group.
enum class FStart { k_now, k_later };

/// The time that a change takes: `{300}`, `{300, EasingCurve::k_easeOut}`, `{.ms = 300, .start = FStart::k_later}`.
struct FTiming {
    int ms = 0;
    EasingCurve easing = EasingCurve::k_linear;
    FStart start = FStart::k_now;
    int delayMs = 0; ///< Passes first, and changes nothing.
};

/// A moment of a change, which gives the values between those of its start and its end.
struct FProgress {
    int elapsedMs = 1;
    int durationMs = 1;
    EasingCurve easing = EasingCurve::k_linear;

    bool isAtEnd() const { return elapsedMs >= durationMs; }
    FProgress linear() const { return {elapsedMs, durationMs}; }

    /// At the end these give exactly `to`. Whole numbers are cut toward zero.
    int between(int from, int to) const;
    double between(double from, double to) const;
    float between(float from, float to) const { return static_cast<float>(between(double{from}, double{to})); }
    FPoint between(FPoint from, FPoint to) const { return {between(from.x, to.x), between(from.y, to.y)}; }
};
