#pragma once

#include "platform/Geometry.h"

#include <utility>

/// The putt's ball on the flat ground of the green, in steps of 10 ms. Ground units: the hole is at (0, 0), x runs to
/// the right and y towards the player; the round back wall has a radius of one. Speeds are ground units a step.
///
/// The ball rolls against friction, glances off the back wall behind the hole, and slows over the cup; once it falls
/// in (it is captured), nothing takes it out again, and it is holed when it has sunk all the way.
class EgretBall {
public:
    enum class Phase { k_backWall, k_inCup, k_captured, k_free };

    static constexpr float k_wallRadius = 1.0f;
    static constexpr float k_cupRadius = 11.0f / 81.0f;
    static constexpr double k_radius = 0.2592592469670556;
    /// Below this speed a free ball has stopped.
    static constexpr float k_stopSpeed = 0.001f;
    static constexpr int k_stepMs = 10;
    /// How far it has sunk when it is holed.
    static constexpr float k_holedDepth = 100;

    /// At rest on the tee. The back wall only stops a ball whose near edge has gone past the hole's row, `backLine`.
    EgretBall(FPointF tee, float backLine);

    /// The speed that a stroke at level 1 to 4 gives, and the velocity at a turn of `degrees` on the ground: at 0
    /// straight up the green, turned left for a positive turn.
    static float strokeSpeed(int level);
    static FPointF strokeVelocity(int level, float degrees);

    void strike(FPointF velocity) { m_velocity = velocity; }
    void step();

    FPointF position() const { return m_position; }
    FPointF velocity() const { return m_velocity; }
    Phase phase() const { return m_phase; }
    /// 0 on the green, rising as it sinks into the cup.
    float depth() const { return m_depth; }
    bool isHoled() const { return m_depth >= k_holedDepth; }
    /// A ball that has fallen into the cup is on its way down, however slowly.
    bool hasStopped() const;
    /// Whether it has met the wall since the last call.
    bool takeWallHit() { return std::exchange(m_wallHit, false); }

private:
    void classifyBall();

    FPointF m_position;
    FPointF m_velocity;
    FPointF m_contact;
    float m_backLine;
    float m_depth = 0;
    Phase m_phase = Phase::k_free;
    bool m_wallHit = false;
};
