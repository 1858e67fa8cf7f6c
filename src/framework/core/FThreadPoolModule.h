#pragma once

#include "framework/core/FModule.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

/// Keeps the threads that FThread runs on. One that has finished is parked, and the last parked is used first.
class FThreadPoolModule final : public FModule {
public:
    FThreadPoolModule();
    ~FThreadPoolModule() override;

    /// Runs `work` on a worker, parks the worker, then calls `done`. Neither may throw.
    void run(std::function<void()> work, std::function<void()> done);

    /// Ends the threads that have been parked for five seconds, except in the program's first thirty.
    void purge();
    std::size_t threadCount() const;

private:
    struct Worker;
    void workerMain(Worker& worker);

    mutable std::mutex m_mutex;
    std::condition_variable m_workerParked;
    std::list<std::unique_ptr<Worker>> m_busy;
    std::list<std::unique_ptr<Worker>> m_parked; ///< Oldest first.
};
