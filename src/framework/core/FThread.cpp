#include "framework/core/FThread.h"

#include "framework/core/FContext.h"
#include "framework/core/FThreadPoolModule.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <system_error>
#include <vector>

struct FThread::Completion {
    std::promise<void> promise;
    std::future<void> future = promise.get_future();
};

FThread::~FThread()
{
    join();
}

void FThread::start(std::function<void()> work)
{
    join();
    auto completion = makeHandle<Completion>();
    service<FThreadPoolModule>().run(
        [work = std::move(work)] {
            try {
                work();
            } catch (...) {
                context().reportFailure(std::current_exception());
            }
        },
        [completion] { completion->promise.set_value(); });
    m_completion = std::move(completion);
}

bool FThread::waitIdle(int milliseconds)
{
    return !m_completion ||
           m_completion->future.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

void FThread::join()
{
    if (m_completion)
        m_completion->future.wait();
}

void forEachTogether(std::size_t count, const std::function<void(std::size_t)>& work)
{
    constexpr std::size_t k_helpers = 7;
    if (count == 0)
        return;
    std::atomic<std::size_t> next = 0;
    const auto share = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): it fails again where it is needed
            }
        }
    };
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1U);
    std::vector<FThread> borrowed(std::min<std::size_t>({count - 1, cores - 1, k_helpers}));
    for (FThread& thread : borrowed) {
        try {
            thread.start(share);
        } catch (const std::system_error&) {
            // The system has no thread to spare: those that did start, and this one, share all of the work.
            break;
        }
    }
    share();
    for (FThread& thread : borrowed)
        thread.join();
}
