#include "framework/core/FThreadedModule.h"

#include "framework/core/FContext.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace {

/// A pass runs only a few jobs, so that a flood of them cannot hold up the update.
constexpr std::size_t k_jobsPerPass = 6;
/// Jobs may post jobs without end; working off the queue must end all the same.
constexpr std::size_t k_jobsPerStep = 4096;

} // namespace

/// Answers whoever waits for a job when the job is disposed of, whether it has run or not.
class FThreadedModule::Waiter {
public:
    ~Waiter() { m_answer.set_value(m_ran); }

    std::future<bool> answer() { return m_answer.get_future(); }
    void markRun() { m_ran = true; }

private:
    std::promise<bool> m_answer;
    bool m_ran = false;
};

FThreadedModule::FThreadedModule(ModuleLevel level, int updatePeriodMs) : FModule(level), m_periodMs(updatePeriodMs) {}

void FThreadedModule::postJob(Job job, FLifeWatch target)
{
    enqueue({std::move(job), std::move(target)});
}

void FThreadedModule::postJobReplacing(int key, Job job, FLifeWatch target)
{
    enqueue({std::move(job), std::move(target), key});
}

bool FThreadedModule::postJobAndWait(Job job, FLifeWatch target)
{
    auto waiter = makeHandle<Waiter>();
    std::future<bool> answer = waiter->answer();
    enqueue({std::move(job), std::move(target), k_noKey, std::move(waiter)});
    if (context().isStepped() || m_threadId == std::this_thread::get_id())
        while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready && runNextJob()) {
        }
    return answer.get();
}

bool FThreadedModule::awaitJobsPosted(int mostMs, FThreadedModule& caller)
{
    constexpr auto k_slice = std::chrono::microseconds(100);
    if (context().isStepped() || m_threadId == std::this_thread::get_id())
        return postJobAndWait([] {});
    auto waiter = makeHandle<Waiter>();
    std::future<bool> answer = waiter->answer();
    enqueue({[] {}, {}, k_noKey, std::move(waiter)});
    for (auto waited = std::chrono::microseconds(0); waited < std::chrono::milliseconds(mostMs); waited += k_slice) {
        caller.runQueuedJobs();
        if (answer.wait_for(k_slice) == std::future_status::ready)
            return answer.get();
    }
    return false;
}

// Here and below, jobs are destroyed outside the queue's lock: what they hold may post jobs as it goes.
void FThreadedModule::enqueue(QueuedJob job)
{
    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    if (job.key != k_noKey && !m_jobs.empty() && m_jobs.back().key == job.key)
        std::swap(m_jobs.back(), job);
    else
        m_jobs.push_back(std::move(job));
    m_wake.notify_one();
}

void FThreadedModule::cancelJobs(const FCallTarget& target)
{
    std::deque<QueuedJob> jobs;
    const std::lock_guard lock(m_mutex);
    jobs.swap(m_jobs);
    for (QueuedJob& job : jobs)
        if (job.target != target.lifeWatch())
            m_jobs.push_back(std::move(job));
}

void FThreadedModule::closeQueue()
{
    std::deque<QueuedJob> dropped;
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    dropped.swap(m_jobs);
}

void FThreadedModule::requestUpdate()
{
    const std::lock_guard lock(m_mutex);
    m_updateRequested = m_periodMs != k_noUpdate;
    m_wake.notify_one();
}

void FThreadedModule::setUpdatePeriod(int milliseconds)
{
    const std::lock_guard lock(m_mutex);
    m_periodMs = milliseconds;
}

void FThreadedModule::adoptCurrentThread()
{
    m_threadId = std::this_thread::get_id();
    m_lastUpdate = context().now();
}

void FThreadedModule::startStepOne()
{
    if (context().isStepped()) {
        adoptCurrentThread();
        execute([this] { startHook(); });
        return;
    }

    auto waiter = makeHandle<Waiter>();
    const std::future<bool> started = waiter->answer();
    m_thread.start([this, waiter = std::move(waiter)]() mutable {
        try {
            adoptCurrentThread();
            execute([this] { startHook(); });
            waiter.reset();
            threadMain();
        } catch (...) {
            context().reportFailure(std::current_exception());
        }
        closeQueue();
    });
    while (started.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        context().serveWaitingThreads();
}

void FThreadedModule::threadMain()
{
    while (!isStopping())
        runPass();
    execute([this] { stopHook(); });
}

void FThreadedModule::stop()
{
    if (context().isStepped()) {
        execute([this] { stopHook(); });
        closeQueue();
    }
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_wake.notify_one();
}

bool FThreadedModule::isStopping() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

bool FThreadedModule::tryFinish(int milliseconds)
{
    return m_thread.waitIdle(milliseconds);
}

void FThreadedModule::step()
{
    runQueuedJobs();
    runUpdateIfDue();
    runQueuedJobs();
}

void FThreadedModule::runPass()
{
    waitForWork();
    runUpdateIfDue();
    runJobs(k_jobsPerPass);
}

void FThreadedModule::waitForWork()
{
    std::unique_lock lock(m_mutex);
    if (!m_jobs.empty() || m_stopping)
        return;
    if (!m_updateRequested)
        m_wake.wait(lock);
    else if (const std::int64_t early = m_lastUpdate + m_periodMs - context().now(); early > 0)
        m_wake.wait_for(lock, std::chrono::milliseconds(early));
}

void FThreadedModule::runUpdateIfDue()
{
    const std::int64_t now = context().now();
    const int elapsed = platform::millisecondsBetween(m_lastUpdate, now);
    {
        const std::lock_guard lock(m_mutex);
        if (!m_updateRequested || m_stopping || elapsed < m_periodMs)
            return;
        m_updateRequested = false;
    }
    m_lastUpdate = now;
    execute([this, elapsed] { update(elapsed); });
    afterWork();
}

void FThreadedModule::runQueuedJobs()
{
    runJobs(k_jobsPerStep);
}

void FThreadedModule::runJobs(std::size_t most)
{
    std::size_t done = 0;
    while (done < most && runNextJob())
        ++done;
    if (done > 0)
        afterWork();
}

bool FThreadedModule::runNextJob()
{
    QueuedJob next;
    {
        const std::lock_guard lock(m_mutex);
        if (m_jobs.empty())
            return false;
        next = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    // The target is checked, and what the job holds let go, under whatever lock `execute` takes.
    execute([&next] {
        const Job job = std::exchange(next.job, {});
        if (!next.target.isAlive())
            return;
        job();
        if (next.waiter)
            next.waiter->markRun();
    });
    return true;
}
