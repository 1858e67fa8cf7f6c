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

/// Calls `work` once for each index below `count`, on this thread and on up to seven threads borrowed from the pool, no
/// more than the machine has cores, and returns when all are done. It is for work done ahead of its need: an index
/// whose work fails is given up and the rest go on, and the failure comes again, in its place, when that work is done
/// where it is needed.
void forEachTogether(std::size_t count, const std::function<void(std::size_t)>& work);
