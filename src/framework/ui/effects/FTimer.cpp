#include "framework/ui/effects/FTimer.h"

void FTimer::setPeriod(int ms, FStart when)
{
    callOnOwnerThread([=, this] {
        m_periodMs = m_remainingMs = ms;
        startIf(when);
    });
}

void FTimer::after(int ms, FCallback then)
{
    setCompletionListener(std::move(then));
    setPeriod(ms);
}

void FTimer::reset(int periodMs)
{
    callOnOwnerThread([=, this] {
        m_periodMs = periodMs;
        m_remainingMs = 0;
    });
}

void FTimer::step(int elapsedMs)
{
    if (m_remainingMs < 0)
        return;
    m_remainingMs -= scaled(elapsedMs);
    if (m_remainingMs <= 0)
        doFinish();
}
