#pragma once

#include <algorithm>

/// The time allowed in a game against the clock, and the hand that shows it.
class PlayClock {
public:
    explicit PlayClock(int limitMs) : m_limitMs(limitMs) {}

    void advance(int elapsedMs) { m_elapsedMs = std::min(m_elapsedMs + elapsedMs, m_limitMs); }
    bool isUp() const { return m_elapsedMs == m_limitMs; }
    /// In degrees: the hand makes half a turn, clockwise.
    float handAngle() const { return static_cast<float>(-180.0 * m_elapsedMs / m_limitMs); }

private:
    int m_limitMs;
    int m_elapsedMs = 0;
};
