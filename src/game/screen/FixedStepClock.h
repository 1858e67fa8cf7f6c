#pragma once

#include <algorithm>

/// Time cut into equal steps, for a simulation that must come out the same at any frame rate: a long frame runs
/// several steps, and what is left over waits for the next frame. A pause stops it, and is not caught up after.
class FixedStepClock {
public:
    explicit constexpr FixedStepClock(int stepMs) : m_stepMs(std::max(stepMs, 1)) {}

    /// How many steps are due after `elapsedMs` more. While `paused` none are, and that time is dropped.
    int advance(int elapsedMs, bool paused)
    {
        if (paused)
            return 0;
        m_leftMs += std::max(elapsedMs, 0);
        const int steps = m_leftMs / m_stepMs;
        m_leftMs %= m_stepMs;
        return steps;
    }
    void reset() { m_leftMs = 0; }

    int stepMs() const { return m_stepMs; }

private:
    int m_stepMs;
    int m_leftMs = 0;
};
