#include "framework/core/FIdleModule.h"

#include "framework/core/FContext.h"
#include "framework/core/FThreadPoolModule.h"
#include "platform/Process.h"

#include <algorithm>

namespace {

constexpr int k_periodMs = 100;

} // namespace

FIdleModule::FIdleModule() : FThreadedModule(ModuleLevel::k_idle, k_periodMs)
{
    provide(*this);
    requestUpdate();
}

void FIdleModule::addObject(const FCallback& callback)
{
    const std::lock_guard lock(m_callbacksMutex);
    if (std::ranges::find(m_callbacks, callback) == m_callbacks.end())
        m_callbacks.push_back(callback);
}

void FIdleModule::removeObject(const FCallback& callback)
{
    const std::lock_guard lock(m_callbacksMutex);
    std::erase(m_callbacks, callback);
}

void FIdleModule::startHook()
{
    if (!context().isStepped())
        platform::lowerThreadPriority();
}

void FIdleModule::update(int)
{
    if (auto* pool = findService<FThreadPoolModule>())
        pool->purge();
    notifyHandleSet();
    requestUpdate();
}

void FIdleModule::notifyHandleSet()
{
    // A callback may add or remove callbacks; it does so for the next round.
    std::unique_lock lock(m_callbacksMutex);
    const std::vector<FCallback> callbacks = m_callbacks;
    lock.unlock();
    for (const FCallback& callback : callbacks)
        callback();
}
