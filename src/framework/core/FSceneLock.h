#pragma once

#include <atomic>
#include <mutex>
#include <thread>

/// The one lock that keeps the main thread and the application thread apart. Its holder may take it again.
class FSceneLock {
public:
    void lock();
    void unlock();
    bool isHeldByCaller() const { return m_holder == std::this_thread::get_id(); }

    /// Lets go of the lock, however often the caller has taken it, for as long as it lives.
    class Released {
    public:
        explicit Released(FSceneLock& lock);
        ~Released();
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        FSceneLock& m_lock;
        int m_depth;
    };

private:
    std::mutex m_turnstile;
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_holder;
    int m_depth = 0;
};
