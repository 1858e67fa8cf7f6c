#include "framework/core/FThread.h"

#include "framework/core/FContext.h"
#include "framework/core/FThreadPoolModule.h"

#include <future>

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
