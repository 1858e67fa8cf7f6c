#pragma once

#include <algorithm>

/// The time allowed in a game against the clock, and the hand or the figures that show it.
class PlayClock {
public:
    explicit PlayClock(int limitMs) : m_limitMs(limitMs) {}

    void advance(int elapsedMs) { m_elapsedMs = std::min(m_elapsedMs + elapsedMs, m_limitMs); }
    bool isUp() const { return m_elapsedMs == m_limitMs; }
    int remainingMs() const { return m_limitMs - m_elapsedMs; }
    /// In degrees: the hand makes half a turn, clockwise.
    float handAngle() const { return static_cast<float>(-180.0 * m_elapsedMs / m_limitMs); }
    /// The figure of a clock that counts `from` down to 0 over the whole time, to the nearest step, halves up: with
    /// 45 steps of 1333 ms, 45 at the start, 44 from 667 ms on, 0 at the end, and never below, however long a frame.
    int countdown(int from) const
    {
        const long long twice = 2LL * remainingMs() * from + m_limitMs;
        return static_cast<int>(twice / (2LL * m_limitMs));
    }

private:
    int m_limitMs;
    int m_elapsedMs = 0;
};
