#pragma once

#include "framework/core/FHandle.h"

#include <atomic>

/// Tells whether the object that a deferred call is meant for is still there. One made from nothing always says yes.
class FLifeWatch {
public:
    FLifeWatch() = default;

    bool isAlive() const { return !m_alive || *m_alive; }
    friend bool operator==(const FLifeWatch&, const FLifeWatch&) = default;

private:
    friend class FCallTarget;
    explicit FLifeWatch(FHandle<const std::atomic<bool>> alive) : m_alive(std::move(alive)) {}

    FHandle<const std::atomic<bool>> m_alive;
};

/// Base of whatever a job, a queued call or a delegate can be meant for. They hold its life watch beside the plain
/// pointer, and are dropped once the object has gone, so no class has to cancel them itself.
///
/// The watch is no lock: an object must die on the thread that runs its calls, or under the lock they run under.
class FCallTarget {
public:
    FCallTarget(const FCallTarget&) = delete;
    FCallTarget& operator=(const FCallTarget&) = delete;

    FLifeWatch lifeWatch() const { return FLifeWatch(m_alive); }

    /// Cancels, for good, every job, call and delegate meant for this object. Destruction does the same.
    void unregisterObject() { *m_alive = false; }

protected:
    FCallTarget() = default;
    ~FCallTarget() { unregisterObject(); }

private:
    FHandle<std::atomic<bool>> m_alive = makeHandle<std::atomic<bool>>(true);
};
