#include "game/pricing/egret/EgretPutt.h"

#include <algorithm>
#include <array>

namespace {

// The shortest putt's arrow sweeps a narrower range.
constexpr int k_shortestPuttNarrowing = 10;
constexpr int k_shortestPutt = 4;
// However long a ball rolls: many times what friction leaves of the fastest stroke.
constexpr int k_longestRoll = 10'000;

} // namespace

EgretPutt::EgretPutt(int level, FPointF tee, float backLine, Aim aim)
    : m_level(level),
      m_tee(tee),
      m_backLine(backLine),
      m_aim(aim),
      m_swingSpeed(swingSpeed(level)),
      m_ball(tee, backLine)
{
    if (level == k_shortestPutt) {
        m_aim.screenAngle -= k_shortestPuttNarrowing;
        m_aim.groundAngle -= k_shortestPuttNarrowing;
    }
    // A range that closes up leaves the arrow pointing straight at the hole.
    m_aim.screenAngle = std::max(m_aim.screenAngle, 0);
    m_aim.groundAngle = std::max(m_aim.groundAngle, 0);
}

float EgretPutt::swingSpeed(int level)
{
    constexpr std::array k_speeds{3.25f, 2.5f, 1.5f, 1.0f};
    return k_speeds.at(static_cast<std::size_t>(std::clamp(level, 1, 4) - 1));
}

float EgretPutt::rotationAt(int aimMs) const
{
    const auto range = static_cast<float>(m_aim.screenAngle);
    const float half = swingPeriodMs() / 2;
    const auto ms = static_cast<float>(aimMs);
    if (ms <= half)
        return 4 * range * ms * m_swingSpeed / 4000 - range;
    return range - 4 * range * (ms - half) * m_swingSpeed / 4000;
}

void EgretPutt::swing(int elapsedMs, bool paused)
{
    if (paused)
        return;
    m_aimMs += std::max(elapsedMs, 0);
    const float period = swingPeriodMs();
    while (static_cast<float>(m_aimMs) > period)
        m_aimMs = static_cast<int>(static_cast<float>(m_aimMs) - period);
}

float EgretPutt::groundTurn(float rotation) const
{
    if (m_aim.screenAngle == 0)
        return 0;
    return rotation * static_cast<float>(m_aim.groundAngle) / static_cast<float>(m_aim.screenAngle);
}

void EgretPutt::strike(float rotation)
{
    m_clock.reset();
    m_outcome = Outcome::k_rolling;
    m_ball.strike(EgretBall::strokeVelocity(m_level, groundTurn(rotation)));
}

bool EgretPutt::roll(int elapsedMs, bool paused)
{
    int steps = m_clock.advance(elapsedMs, paused);
    const bool any = steps > 0;
    for (; steps > 0; --steps) {
        // The putt is decided at the step at which the ball drops or stops, however many more the frame has room for.
        // The ball then runs out the frame only where that cannot undo it: down the hole, or across open green.
        if (m_outcome != Outcome::k_rolling &&
            m_ball.phase() != (m_outcome == Outcome::k_holed ? EgretBall::Phase::k_captured : EgretBall::Phase::k_free))
            break;
        m_ball.step();
        if (m_outcome == Outcome::k_rolling && m_ball.isHoled())
            m_outcome = Outcome::k_holed;
        else if (m_outcome == Outcome::k_rolling && m_ball.hasStopped())
            m_outcome = Outcome::k_stopped;
    }
    return any;
}

bool EgretPutt::wouldHole(float rotation) const
{
    EgretBall ball(m_tee, m_backLine);
    ball.strike(EgretBall::strokeVelocity(m_level, groundTurn(rotation)));
    for (int step = 0; step < k_longestRoll; ++step) {
        ball.step();
        if (ball.isHoled())
            return true;
        if (ball.hasStopped())
            return false;
    }
    return false;
}

std::optional<int> EgretPutt::msUntilTurn(bool holing, int notBeforeMs) const
{
    // Two whole swings ahead, a few milliseconds at a time.
    constexpr int k_stepMs = 2;
    const float period = swingPeriodMs();
    const int horizon = static_cast<int>(2 * period) + notBeforeMs;
    constexpr int k_none = -1;
    int runStart = k_none;
    for (int ms = 0; ms <= horizon; ms += k_stepMs) {
        int aimMs = m_aimMs + ms;
        while (static_cast<float>(aimMs) > period)
            aimMs = static_cast<int>(static_cast<float>(aimMs) - period);
        const bool fits = wouldHole(rotationAt(aimMs)) == holing;
        if (fits && runStart == k_none) {
            runStart = ms;
        } else if (!fits && runStart != k_none) {
            if (const int middle = (runStart + ms - k_stepMs) / 2; middle >= notBeforeMs)
                return middle;
            runStart = k_none;
        }
    }
    // Every turn of the swing will do.
    if (runStart != k_none)
        return std::max(runStart, notBeforeMs);
    return std::nullopt;
}

void EgretPutt::placeBallOnTee()
{
    m_ball = EgretBall(m_tee, m_backLine);
    m_outcome = Outcome::k_rolling;
    m_clock.reset();
}
