#pragma once

#include "game/pricing/egret/EgretBall.h"
#include "game/screen/FixedStepClock.h"

#include <optional>

/// One or two putts from the same tee, without the widgets: the aim arrow swinging left and right, the stroke in the
/// direction that it points at that moment, and the roll. A shorter putt (a higher level) swings slower and is struck
/// softer. Both the swing and the roll stand still in a pause.
class EgretPutt {
public:
    static constexpr int k_putts = 2;

    enum class Outcome { k_rolling, k_holed, k_stopped };

    /// The half-ranges of the swing, as the screen shows it and as it is on the ground, in whole degrees.
    struct Aim {
        int screenAngle = 0;
        int groundAngle = 0;
    };

    EgretPutt(int level, FPointF tee, float backLine, Aim aim);

    static float swingSpeed(int level);
    float swingPeriodMs() const { return 4000 / m_swingSpeed; }
    /// The arrow's turn in degrees: from -A to +A in the first half of each period and back in the second, A being
    /// the screen's half-range. Positive turns it counter-clockwise, to the left.
    float rotation() const { return rotationAt(m_aimMs); }
    float rotationAt(int aimMs) const;
    int aimMs() const { return m_aimMs; }
    const Aim& aim() const { return m_aim; }
    void swing(int elapsedMs, bool paused);

    /// The ball is struck in the direction that the arrow shows at `rotation`.
    void strike(float rotation);
    /// Runs the steps that are due. False when there were none.
    bool roll(int elapsedMs, bool paused);
    /// How the putt has ended, if it has: as at the step at which it did, at any frame rate.
    Outcome outcome() const { return m_outcome; }
    /// Whether a stroke at that turn would hole the ball, played out to its end.
    bool wouldHole(float rotation) const;

    /// How long from now until the arrow stands in the middle of a stretch of its swing that holes the ball (or, with
    /// `holing` false, that misses it), the first such middle at least `notBeforeMs` away. None when there is none.
    std::optional<int> msUntilTurn(bool holing, int notBeforeMs) const;

    /// The turn on the ground for the arrow's turn on the screen: the two half-ranges scale it.
    float groundTurn(float rotation) const;

    const EgretBall& ball() const { return m_ball; }
    EgretBall& ball() { return m_ball; }
    /// After a miss: back on the tee, one putt fewer. The swing goes on from where it was.
    void placeBallOnTee();
    int puttsLeft() const { return m_puttsLeft; }
    /// 1 or 2 while it is being played.
    int putt() const { return k_putts - m_puttsLeft + 1; }
    void missed() { --m_puttsLeft; }

private:
    int m_level;
    FPointF m_tee;
    float m_backLine;
    Aim m_aim;
    float m_swingSpeed;
    int m_aimMs = 0;
    int m_puttsLeft = k_putts;
    EgretBall m_ball;
    Outcome m_outcome = Outcome::k_rolling;
    FixedStepClock m_clock{EgretBall::k_stepMs};
};
