#include "framework/core/FThreadPoolModule.h"

#include "framework/core/FContext.h"

#include <algorithm>
#include <thread>

namespace {

constexpr std::int64_t k_noPurgeBeforeMs = 30000;
constexpr std::int64_t k_longestParkedMs = 5000;

} // namespace

struct FThreadPoolModule::Worker {
    ~Worker()
    {
        hand({}, {});
        if (thread.joinable())
            thread.join();
    }

    /// Empty work ends the thread.
    void hand(std::function<void()> newWork, std::function<void()> newDone)
    {
        const std::lock_guard lock(mutex);
        work = std::move(newWork);
        done = std::move(newDone);
        handed = true;
        wake.notify_one();
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool handed = false;
    std::function<void()> work;
    std::function<void()> done;
    std::int64_t parkedAt = 0;
    std::thread thread;
};

FThreadPoolModule::FThreadPoolModule() : FModule(ModuleLevel::k_threadPool)
{
    provide(*this);
}

FThreadPoolModule::~FThreadPoolModule()
{
    std::unique_lock lock(m_mutex);
    m_workerParked.wait(lock, [this] { return m_busy.empty(); });
}

void FThreadPoolModule::run(std::function<void()> work, std::function<void()> done)
{
    const std::lock_guard lock(m_mutex);
    if (m_parked.empty()) {
        auto worker = std::make_unique<Worker>();
        worker->thread = std::thread([this, &own = *worker] { workerMain(own); });
        m_parked.push_back(std::move(worker));
    }
    m_busy.splice(m_busy.end(), m_parked, std::prev(m_parked.end()));
    m_busy.back()->hand(std::move(work), std::move(done));
}

void FThreadPoolModule::workerMain(Worker& worker)
{
    for (;;) {
        std::unique_lock own(worker.mutex);
        worker.wake.wait(own, [&] { return std::exchange(worker.handed, false); });
        std::function<void()> work = std::exchange(worker.work, {});
        const std::function<void()> done = std::exchange(worker.done, {});
        own.unlock();
        if (!work)
            return;

        std::exchange(work, {})();
        {
            const std::lock_guard lock(m_mutex);
            worker.parkedAt = context().now();
            m_parked.splice(m_parked.end(), m_busy, std::ranges::find(m_busy, &worker, &std::unique_ptr<Worker>::get));
            m_workerParked.notify_all();
        }
        done();
    }
}

void FThreadPoolModule::purge()
{
    const std::int64_t now = context().now();
    if (now < k_noPurgeBeforeMs)
        return;
    std::list<std::unique_ptr<Worker>> ended;
    const std::lock_guard lock(m_mutex);
    while (!m_parked.empty() && now - m_parked.front()->parkedAt >= k_longestParkedMs)
        ended.splice(ended.end(), m_parked, m_parked.begin());
}

std::size_t FThreadPoolModule::threadCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_busy.size() + m_parked.size();
}
