#pragma once

#include "framework/core/FContext.h"

/// The engine's frame clock. A scene in a widget goes by the widget's time instead, so that it can be paused.
class AGTimerManager {
public:
    void start() { m_now = context().now(); }
    void tick()
    {
        const std::int64_t previous = std::exchange(m_now, context().now());
        m_elapsed = platform::millisecondsBetween(previous, m_now);
    }

    /// Milliseconds between the last two ticks.
    int elapsed() const { return m_elapsed; }

private:
    std::int64_t m_now = 0;
    int m_elapsed = 0;
};
