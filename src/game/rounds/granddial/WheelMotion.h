#pragma once

#include <array>
#include <numbers>

class FRandom;

/// How the wheel moves. Angles are in radians, and a spin makes them more negative.
///
/// A throw sets a target. The wheel homes in on that, slowing as it nears, and then brakes evenly; it runs out of speed
/// well short of the target, at a place that depends a little on the lengths of the frames.
class WheelMotion {
public:
    /// In the order in which they pass the arrow. The stage is painted in the same order.
    static constexpr std::array k_segmentValues{100, 15, 80, 35, 60, 20, 40, 75, 55, 95,
                                                50,  85, 30, 65, 10, 45, 70, 25, 90, 5};
    static constexpr float k_segmentAngle = std::numbers::pi_v<float> / 10;
    /// The most that a human's throw is given.
    static constexpr float k_fullForce = 10.3f;

    enum State { k_still, k_freeSpin, k_coasting, k_homing, k_braking, k_easing };

    /// What has happened in one step.
    struct Events {
        bool passedPeg = false;
        bool beganBraking = false;
        bool stopped = false;
    };

    static int scoreAt(float angle);

    State state() const { return m_state; }
    float angle() const { return m_angle; }
    /// The value under the arrow.
    int getCurrentScore() const { return scoreAt(m_angle); }

    /// Follows the hand. Down is the way that it spins.
    void drag(int pixelsDown);
    /// Eases back by so many segments, and stops there.
    void windUp(int segments);
    void throwWith(float force);
    /// Turns at that speed, without end, until something else is asked of it. A positive speed turns it backwards.
    void spinFreely(float speed);
    /// Runs down from the speed that it has, a little in every frame, and never quite stops.
    void coast();
    /// Jumps to where a turning wheel begins to brake towards its target. False, and no change, once it brakes.
    bool skipToStop();
    /// Back to where it stood when the round began.
    void reset();

    Events step(int elapsedMs);

private:
    bool isPastNextPeg() const;
    void stop();

    State m_state = k_still;
    float m_angle = 0;
    float m_target = 0;
    float m_speed = 1;
    int m_pegCount = 0;
};

/// The force of a human's throw, and of a computer's.
float getRandomForce(FRandom& random);
float getRandomForceAI(FRandom& random);
