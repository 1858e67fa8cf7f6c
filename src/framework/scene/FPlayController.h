#pragma once

#include "framework/core/FDelegate.h"

#include <cstdint>

/// Turns elapsed milliseconds into an animation's time and frame, at 30 frames a second, in one of six ways of
/// playing. The owner samples its tracks at `currentFrame`.
class FPlayController {
public:
    enum class Mode : std::int32_t {
        k_once = 1,         ///< Forward, then holds at the end.
        k_loop = 2,         ///< Forward, again and again.
        k_backwardOnce = 3, ///< Backward, then holds at the start.
        k_backwardLoop = 4,
        k_thereAndBack = 5, ///< Forward once, then backward once.
        k_pingPong = 6,
    };
    enum class State : std::int32_t {
        k_running = 0,
        k_finished = 1, ///< Only once and backward once finish.
        k_wrapped = 4,  ///< A loop went back to its loop start.
    };
    static constexpr float k_msPerFrame = 1000.0f / 30;

    void update(std::uint32_t elapsedMs);
    void setFrameCount(float frames);
    /// The frame plus the offset, brought back under the last frame.
    float currentFrame() const;

    Mode mode = Mode::k_loop;
    State state = State::k_running;
    float frame = 0;
    float time = 0; ///< Milliseconds into the animation.
    float lastFrame = 0;
    float endTime = 0;
    float loopStartFrame = 0;
    float speed = 1;
    float fps = 30;
    std::uint32_t frameOffset = 0;
    float direction = 1;
    /// Called once, when the controller finishes.
    FDelegate<> listener;
};
