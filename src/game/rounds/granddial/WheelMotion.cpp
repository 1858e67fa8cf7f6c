#include "game/rounds/granddial/WheelMotion.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"

#include <cmath>

namespace {

constexpr float k_pi = std::numbers::pi_v<float>;
/// At speed 1 a turn takes ten seconds.
constexpr double k_radiansPerMs = 2.0 * k_pi / 10'000;
constexpr float k_radiansPerPixel = k_pi / 180 / 15;
constexpr float k_radiansPerForce = 1.5f;

constexpr float k_homingSpeedPerRadian = 0.25f;
constexpr float k_brakingDistance = 4.5f;
constexpr double k_brakingPerMs = 0.0001875;
constexpr float k_easingSlowness = 30;
/// Per frame, however long the frame.
constexpr float k_slowingPerFrame = 1.01f;
constexpr float k_arrived = 0.005f;

} // namespace

int WheelMotion::scoreAt(float angle)
{
    const auto segment = static_cast<std::size_t>(std::abs(angle) / double{k_segmentAngle});
    return k_segmentValues[segment % k_segmentValues.size()];
}

void WheelMotion::drag(int pixelsDown)
{
    m_angle -= static_cast<float>(pixelsDown) * k_radiansPerPixel;
}

void WheelMotion::windUp(int segments)
{
    m_state = k_easing;
    m_target += static_cast<float>(segments) * k_segmentAngle;
    m_speed = k_easingSlowness;
}

void WheelMotion::throwWith(float force)
{
    m_state = k_homing;
    m_target -= force * k_radiansPerForce;
}

void WheelMotion::spinFreely(float speed)
{
    m_state = k_freeSpin;
    m_speed = speed;
}

void WheelMotion::coast()
{
    m_state = k_coasting;
}

bool WheelMotion::skipToStop()
{
    // A wheel at rest, or easing into its wind-up, has no throw to hurry.
    if (m_state == k_still || m_state == k_easing || m_state == k_braking)
        return false;
    m_state = k_braking;
    // Short of the target, on the side that the wheel comes from.
    m_angle = m_target > 0 ? m_target - k_brakingDistance : m_target + k_brakingDistance;
    m_speed = k_brakingDistance * k_homingSpeedPerRadian;
    while (isPastNextPeg())
        ++m_pegCount;
    return true;
}

void WheelMotion::reset()
{
    m_state = k_still;
    m_angle = m_target = 0;
    m_pegCount = 0;
}

WheelMotion::Events WheelMotion::step(int elapsedMs)
{
    // A peg clicks in the step that takes it past the arrow, so that its sound starts with the frame that shows it.
    const bool isClicking = m_state == k_homing || m_state == k_braking;
    Events events;
    const float way = m_target - m_angle;
    const double travel = elapsedMs * k_radiansPerMs * m_speed * ((way > 0) - (way < 0));
    switch (m_state) {
    case k_still: break;
    case k_freeSpin: m_angle = static_cast<float>(m_angle + elapsedMs * k_radiansPerMs * m_speed); break;
    case k_coasting:
        m_angle = static_cast<float>(m_angle + elapsedMs * k_radiansPerMs * m_speed);
        m_speed /= k_slowingPerFrame;
        break;
    case k_homing:
        m_angle = static_cast<float>(m_angle + travel);
        m_speed = std::abs(way) * k_homingSpeedPerRadian;
        events.beganBraking = std::abs(way) < k_brakingDistance;
        break;
    case k_braking:
        m_angle = static_cast<float>(m_angle + travel);
        m_speed = static_cast<float>(m_speed - elapsedMs * k_brakingPerMs);
        events.stopped = m_speed < 0 || std::abs(way) < k_arrived;
        break;
    case k_easing:
        m_angle += way / (m_speed + 1);
        m_speed /= k_slowingPerFrame;
        events.stopped = std::abs(way) < k_arrived;
        break;
    }
    events.passedPeg = isClicking && isPastNextPeg();
    m_pegCount += events.passedPeg;
    if (events.beganBraking)
        m_state = k_braking;
    if (events.stopped)
        stop();
    return events;
}

bool WheelMotion::isPastNextPeg() const
{
    return static_cast<float>(m_pegCount) * k_segmentAngle < std::abs(m_angle);
}

void WheelMotion::stop()
{
    m_state = k_still;
    m_target = m_angle;
    m_speed = 0;
}

float getRandomForce(FRandom& random)
{
    const float force = static_cast<float>(random.random(780, 1030)) / 100;
    gameLog.write("getRandomForce(): {}", force);
    return force;
}

float getRandomForceAI(FRandom& random)
{
    const float force = static_cast<float>(random.random(780, 1214)) / 100;
    gameLog.write("getRandomForceAI(): {}", force);
    return force;
}
