#include "framework/scene/FPlayController.h"

#include "framework/scene/LoopTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

/// Frames in a millisecond, as a single-precision number widened for the product.
constexpr double k_framesPerMs = 0.03f;

/// Moves a time on, held at the end; true when it is held there.
bool forwardToEnd(float& time, float step, float endTime)
{
    time += step;
    if (time <= endTime)
        return false;
    time = endTime;
    return true;
}

/// The whole frames reached at a time, as a 32-bit count holds them.
float wholeFrames(float time)
{
    const double frames = time * k_framesPerMs;
    if (!(frames > 0))
        return 0;
    return static_cast<float>(static_cast<std::uint32_t>(std::min<double>(frames, UINT32_MAX)));
}

} // namespace

void FPlayController::update(std::uint32_t elapsedMs)
{
    const float step = speed * static_cast<float>(elapsedMs);
    if (lastFrame == 0 || std::isnan(step))
        return;
    switch (mode) {
    case Mode::k_once:
        if (forwardToEnd(time, step, endTime))
            state = State::k_finished;
        break;
    case Mode::k_loop:
        time += step;
        if (time > endTime) {
            time = wrapForward(time, endTime);
            if (loopStartFrame != 0) {
                state = State::k_wrapped;
                time += static_cast<float>(loopStartFrame / k_framesPerMs);
            }
        }
        break;
    case Mode::k_backwardOnce:
        time -= step;
        if (time < 0) {
            time = 0;
            state = State::k_finished;
        }
        break;
    case Mode::k_backwardLoop:
        time -= step;
        if (time < 0)
            time = wrapBackward(time, endTime);
        break;
    case Mode::k_thereAndBack:
        if (forwardToEnd(time, step, endTime))
            mode = Mode::k_backwardOnce;
        break;
    case Mode::k_pingPong:
        if (forwardToEnd(time, direction * step, endTime) || time <= 0) {
            time = std::max(time, 0.0f);
            direction = -direction;
        }
        break;
    }
    frame = wholeFrames(time);
    if (state == State::k_finished && listener)
        std::exchange(listener, {})();
}

void FPlayController::setFrameCount(float frames)
{
    endTime = k_msPerFrame * frames - 0.0001f;
    lastFrame = frames - 1 > 0 ? frames - 1 : 0;
}

float FPlayController::currentFrame() const
{
    const float shown = frame + static_cast<float>(frameOffset);
    // With one frame or none there is nothing to wrap over, and past its last key a track shows its first.
    if (!(lastFrame > 0) || shown <= lastFrame)
        return shown;
    return wrapForward(shown, lastFrame);
}
