#include "game/pricing/egret/EgretBall.h"

#include <array>
#include <cmath>

namespace {

// The hole is the origin of the ground.
constexpr FPointF k_hole{0, 0};
constexpr float k_friction = 0.97f;
constexpr float k_wallKeep = 0.999f;
constexpr float k_wallPull = 1.0f - 0.999f;
constexpr double k_wallBounce = 1.7;
constexpr float k_cupPull = 0.002f;

float length(FPointF v)
{
    return std::hypot(v.x, v.y);
}

} // namespace

EgretBall::EgretBall(FPointF tee, float backLine) : m_position(tee), m_backLine(backLine) {}

float EgretBall::strokeSpeed(int level)
{
    constexpr std::array k_speeds{0.2f, 0.15f, 0.1f, 0.025f};
    return level >= 1 && level <= 4 ? k_speeds[static_cast<std::size_t>(level - 1)] : 0.0f;
}

FPointF EgretBall::strokeVelocity(int level, float degrees)
{
    const float radians = degrees * 3.14159f / 180;
    const float speed = strokeSpeed(level);
    return {-speed * std::sin(radians), -speed * std::cos(radians)};
}

bool EgretBall::hasStopped() const
{
    return m_phase != Phase::k_captured && length(m_velocity) < k_stopSpeed;
}

void EgretBall::classifyBall()
{
    // Along the line from the hole through the ball, which the two circles cross on the ball's side.
    const FPointF offset = m_position - k_hole;
    const float distance = length(offset);
    const auto radius = static_cast<float>(k_radius);
    const float wallReach = k_wallRadius - radius;
    if (distance >= wallReach && m_position.y + radius < m_backLine) {
        m_phase = Phase::k_backWall;
        const FPointF outward = offset * (1 / distance);
        m_contact = k_hole + outward * k_wallRadius;
        m_position = k_hole + outward * wallReach;
    } else if (distance >= k_cupRadius) {
        m_phase = Phase::k_free;
    } else {
        m_phase = Phase::k_inCup;
        // Right over the hole's centre the ball lies on no line through it: the rim pulls it nowhere.
        m_contact = distance > 0 ? k_hole + offset * (k_cupRadius / distance) : m_position;
    }
}

void EgretBall::step()
{
    if (m_phase != Phase::k_captured)
        classifyBall();
    FPointF& v = m_velocity;
    switch (m_phase) {
    case Phase::k_backWall: {
        const FPointF away = m_position - m_contact;
        const float across = length(away);
        const FPointF normal{std::abs(away.x) / across, std::abs(away.y) / across};
        const auto bounce = [&](float speed, float along, float pull) {
            const double kept = k_wallKeep * (speed - k_wallBounce * speed * along);
            return static_cast<float>(k_friction * (kept + static_cast<double>(k_wallPull) * pull));
        };
        v = {bounce(v.x, normal.x, k_hole.x - m_contact.x), bounce(v.y, normal.y, k_hole.y - m_contact.y)};
        m_depth = 0;
        m_wallHit = true;
        break;
    }
    case Phase::k_inCup: {
        v = (v + (m_contact - m_position) * k_cupPull) * k_friction;
        const float inside = k_cupRadius - length(m_position - k_hole);
        m_depth = static_cast<float>(inside / (2 * k_radius));
        if (2 * inside > 0.5f * (v.x * v.x + v.y * v.y))
            m_phase = Phase::k_captured;
        break;
    }
    case Phase::k_captured: {
        // Straight for the centre at the same speed, or still once it is there.
        const FPointF toHole = k_hole - m_position;
        const float distance = length(toHole);
        v = distance > 0 ? toHole * (length(v) / distance) : FPointF{};
        m_depth += static_cast<float>(2 / k_radius);
        break;
    }
    case Phase::k_free:
        v = v * k_friction;
        m_depth = 0;
        break;
    }
    m_position = m_position + v;
}
