#include "framework/core/FSceneLock.h"

#include <utility>

void FSceneLock::lock()
{
    if (!isHeldByCaller()) {
        // Whoever waits holds the turnstile, so a thread that unlocks and locks again in a loop cannot starve it.
        const std::lock_guard turn(m_turnstile);
        m_mutex.lock();
        m_holder = std::this_thread::get_id();
    }
    ++m_depth;
}

void FSceneLock::unlock()
{
    if (--m_depth > 0)
        return;
    m_holder = std::thread::id();
    m_mutex.unlock();
}

FSceneLock::Released::Released(FSceneLock& lock)
    : m_lock(lock), m_depth(lock.isHeldByCaller() ? std::exchange(lock.m_depth, 1) : 0)
{
    if (m_depth > 0)
        m_lock.unlock();
}

FSceneLock::Released::~Released()
{
    if (m_depth == 0)
        return;
    m_lock.lock();
    m_lock.m_depth = m_depth;
}
