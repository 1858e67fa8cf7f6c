#include "engine/animation/AGController.h"

#include "engine/animation/AGSkinAnimation.h"
#include "framework/scene/LoopTime.h"

#include <cmath>

void AGController::update(int elapsedMs)
{
    // An endless speed over no time is no step at all, and would leave the time no number for good.
    const float step = m_speed * static_cast<float>(elapsedMs);
    if (m_lastFrame <= 0 || endTime() <= 0 || std::isnan(step))
        return;
    switch (m_mode) {
    case k_once:
    case k_loop:
    case k_thereAndBack: return moveForwards(step);
    case k_onceBackwards:
    case k_loopBackwards: return moveBackwards(step);
    case k_pingPong: return bounce(step);
    case k_off:
    case k_hold: return;
    }
}

/// Just short of the end of the last frame.
float AGController::endTime() const
{
    return m_msPerFrame * (m_lastFrame + 1) - 0.0001f;
}

void AGController::moveForwards(float milliseconds)
{
    m_time += milliseconds;
    if (m_time > endTime()) {
        m_time = m_mode == k_loop ? wrapForward(m_time, endTime()) : endTime();
        if (m_mode == k_once) {
            m_state = k_ended;
        } else if (m_mode == k_thereAndBack) {
            m_mode = k_onceBackwards;
        } else if (m_loopStartFrame != 0) {
            m_state = k_wrapped;
            m_time += m_loopStartFrame / k_framesPerMs;
        }
    }
    m_frame = m_time * k_framesPerMs;
}

void AGController::moveBackwards(float milliseconds)
{
    m_time -= milliseconds;
    if (m_time < 0 && m_mode == k_loopBackwards) {
        m_time = wrapBackward(m_time, endTime());
    } else if (m_time < 0) {
        m_time = 0;
        m_state = k_ended;
    }
    m_frame = m_time * k_framesPerMs;
}

void AGController::bounce(float milliseconds)
{
    m_time += m_direction * milliseconds;
    if (m_time > endTime() || m_time <= 0) {
        m_time = std::clamp(m_time, 0.0f, endTime());
        m_direction = -m_direction;
    }
    m_frame = std::trunc(m_time * k_framesPerMs);
}

void AGController::rewind()
{
    m_state = k_playing;
    showFrame(0);
}

void AGController::showFrame(float frame)
{
    m_frame = frame;
    m_time = frame * m_msPerFrame;
}

void AGController::setFrameRate(float framesPerSecond)
{
    m_msPerFrame = framesPerSecond > 0 ? 1000 / framesPerSecond : 0;
}

void AGController::configure(const AGTrackEvent& events)
{
    rewind();
    m_loopStartFrame = 0;
    if (events.has(AGTrackEvent::k_loopStart)) {
        m_mode = k_loop;
        m_loopStartFrame = events.value(AGTrackEvent::k_loopStart);
    }
}

void AGController::bind(const AGSkinAnimation& animation)
{
    configure(animation.events());
    setFrameRate(animation.framesPerSecond());
    setFrameCount(animation.frameCount());
    m_speed = 1;
}
