#pragma once

#include "framework/audio/FAudioGroup.h"

#include <mutex>

/// The one lock of the mix graph, and the group at its root. Its holder may take it again.
class FMixLock {
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    const FHandle<FAudioGroup>& masterGroup() const { return m_masterGroup; }

private:
    std::recursive_mutex m_mutex;
    FHandle<FAudioGroup> m_masterGroup = makeHandle<FAudioGroup>();
};
