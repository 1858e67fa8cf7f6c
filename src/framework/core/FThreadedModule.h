#pragma once

#include "framework/core/FDelegate.h"
#include "framework/core/FModule.h"
#include "framework/core/FThread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

/// A module with a thread of its own, which runs the jobs posted to it, in order, and a periodic update.
/// In a stepped context `step` does the same on the caller's thread.
class FThreadedModule : public FModule {
public:
    using Job = std::function<void()>;
    static constexpr int k_noUpdate = -1;

    /// Any thread may post. A job whose target has gone by its turn is dropped.
    void postJob(Job job, FLifeWatch target = {});
    /// Takes the place of the last job in the queue if that was posted with the same key; otherwise as `postJob`.
    void postJobReplacing(int key, Job job, FLifeWatch target = {});
    /// Returns when the job has run (true) or never will (false). On the module's own thread, and in a stepped
    /// context, the queue is worked off on the spot.
    bool postJobAndWait(Job job, FLifeWatch target = {});
    /// Returns when the jobs posted so far have run (true), or after at most that long (false). The caller's own
    /// module works off its queue meanwhile, since a job here may wait for one there. In a stepped context the jobs
    /// are worked off on the spot.
    bool awaitJobsPosted(int mostMs, FThreadedModule& caller);
    /// Drops the queued jobs of a target; whoever waits for one of them goes on.
    void cancelJobs(const FCallTarget& target);

    /// Asks for one call of `update`, when the period has passed. A module that wants the next asks again.
    void requestUpdate();

    /// Starts the thread and waits until it has run the start hook.
    void startStepOne() override;
    /// The thread runs the stop hook and ends; jobs still queued are dropped.
    void stop() override;
    bool tryFinish(int milliseconds) override;
    void step() override;

    /// Works off the queue without waiting. Only for the module's own thread, or a stepped context.
    void runQueuedJobs();
    /// Drops every job, queued or still to come, so that nobody waits for a thread that will not answer.
    void closeQueue();

protected:
    FThreadedModule(ModuleLevel level, int updatePeriodMs);

    virtual void update(int /*elapsedMs*/) {}
    /// From the next update on; the module's own thread, or a job, sets it.
    void setUpdatePeriod(int milliseconds);
    /// Every job, update and hook goes through here, so that a module can put a lock around them.
    virtual void execute(const Job& job) { job(); }
    /// After each update and after each batch of jobs; not called through `execute`.
    virtual void afterWork() {}

    /// Waits for work, runs the update if it is due, then a batch of jobs.
    void runPass();
    /// For a module that borrows a running thread instead of starting one.
    void adoptCurrentThread();

private:
    class Waiter;
    struct QueuedJob {
        Job job;
        FLifeWatch target;
        int key = k_noKey;
        FHandle<Waiter> waiter;
    };
    static constexpr int k_noKey = -1;

    void enqueue(QueuedJob job);
    void threadMain();
    void waitForWork();
    void runUpdateIfDue();
    bool runNextJob();
    void runJobs(std::size_t most);
    bool isStopping() const;

    int m_periodMs;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QueuedJob> m_jobs;
    std::int64_t m_lastUpdate = 0;
    bool m_updateRequested = false;
    bool m_stopping = false;
    bool m_closed = false;
    std::atomic<std::thread::id> m_threadId;
    FThread m_thread;
};

/// A delegate that does not run its call but posts it, with copies of the arguments, as a job of `queue`.
template <class... Args>
FDelegate<Args...> makeQueuedDelegate(FThreadedModule& queue, const FDelegate<Args...>& call)
{
    return {[&queue, queueLife = queue.lifeWatch(), call](Args... args) {
                if (queueLife.isAlive())
                    queue.postJob([call, args...]() mutable { call(args...); }, call.target());
            },
            call.target()};
}

template <class Object, class Class, class... Args>
FDelegate<Args...> makeQueuedDelegate(FThreadedModule& queue, Object& object, void (Class::*method)(Args...))
{
    return makeQueuedDelegate(queue, makeDelegate(object, method));
}
