#pragma once

#include "framework/ui/effects/FEffect.h"

/// The effect that changes nothing: it counts down and tells its listeners. It fires once for each period it is given.
class FTimer final : public FEffect {
public:
    /// A period of 0 ends with the next frame.
    void setPeriod(int ms, FStart when = FStart::k_now);
    /// Makes `then` the only listener and starts a period.
    void after(int ms, FCallback then);
    /// Keeps the period for `rewind`, but leaves no time: a running timer fires with the next frame.
    void reset(int periodMs);

    /// Below 0 once the timer is spent.
    int getRemaining() const { return m_remainingMs; }

private:
    void step(int elapsedMs) override;
    void doRewind() override { m_remainingMs = m_periodMs; }

    int m_periodMs = 0;
    int m_remainingMs = 0;
};
