#pragma once

#include "framework/core/FHandle.h"

#include <functional>
#include <thread>

/// One piece of work running on a thread borrowed from FThreadPoolModule. An exception that leaves the work is
/// reported to the context and ends the run.
class FThread {
public:
    FThread() = default;
    /// Waits for the work to end.
    ~FThread();
    FThread(const FThread&) = delete;
    FThread& operator=(const FThread&) = delete;

    /// Waits for earlier work to end, then starts this one.
    void start(std::function<void()> work);
    /// True when no work is running, at the latest after so many milliseconds.
    bool waitIdle(int milliseconds);
    void join();

private:
    struct Completion;
    FHandle<Completion> m_completion;
};
