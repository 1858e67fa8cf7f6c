#pragma once

#include "framework/core/FDelegate.h"

/// A timer that belongs to no screen. Once added to the application, it counts down and fires on that thread.
class CountdownTimer final : public FCallTarget {
public:
    void start(int ms, FCallback listener)
    {
        m_remainingMs = ms;
        m_listener = std::move(listener);
        m_active = true;
    }
    void stop() { m_active = false; }
    bool isActive() const { return m_active; }
    void setSpeed(float speed) { m_speed = speed; }

    void tick(int elapsedMs)
    {
        if (!m_active || m_remainingMs < 0)
            return;
        m_remainingMs -= static_cast<int>(m_speed * static_cast<float>(elapsedMs));
        if (m_remainingMs <= 0)
            fire();
    }

    void fire()
    {
        m_active = false;
        m_listener();
    }

private:
    FCallback m_listener;
    float m_speed = 1;
    int m_remainingMs = 0;
    bool m_active = false;
};
