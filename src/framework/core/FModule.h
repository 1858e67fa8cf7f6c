#pragma once

#include "framework/core/FCallTarget.h"

#include <atomic>
#include <vector>

/// Modules start from the lowest level up and stop from the highest down.
enum class ModuleLevel {
    k_threadPool = 0,
    k_process = 1,
    k_random = 2,
    k_idle = 3,
    k_monitor = 4,
    k_files = 5,
    k_network = 7,
    k_updateCheck = 8,
    k_assetLoaders = 9,
    k_videoLoaders = 10,
    k_sound = 11,
    k_graphics = 14,
    k_screens = 15,
    k_default = 19,
    k_application = 22,
};

namespace detail {
template <class Service>
inline std::atomic<Service*> serviceSlot = nullptr;
}

/// Base of the services that make up the program. The context owns the modules and starts and stops them by level.
class FModule : public FCallTarget {
public:
    virtual ~FModule();

    ModuleLevel level() const { return m_level; }

    /// Every module of a level takes the first step before any takes the second.
    virtual void startStepOne() { startHook(); }
    virtual void startStepTwo() {}

    /// Asks the module to stop; it need not have stopped on return. Only a module that was started is asked.
    virtual void stop() { stopHook(); }
    /// Waits at most so long for the module to have stopped.
    virtual bool tryFinish(int /*milliseconds*/) { return true; }

    /// In a stepped context: does, on the calling thread, what the module's own threads would have done by now.
    virtual void step() {}

protected:
    explicit FModule(ModuleLevel level = ModuleLevel::k_default) : m_level(level) {}

    /// Run on the module's own thread if it has one, else on the main thread.
    virtual void startHook() {}
    virtual void stopHook() {}

    /// Makes `service<Service>()` answer with the given object until this module is destroyed.
    template <class Service>
    void provide(Service& implementation)
    {
        detail::serviceSlot<Service> = &implementation;
        m_withdrawals.push_back([] { detail::serviceSlot<Service> = nullptr; });
    }

private:
    ModuleLevel m_level;
    std::vector<void (*)()> m_withdrawals;
};

[[noreturn]] void failMissingService(const char* caller);

/// The service of that type, or null when no module provides it.
template <class Service>
Service* findService()
{
    return detail::serviceSlot<Service>;
}

template <class Service>
Service& service()
{
    if (auto* found = findService<Service>())
        return *found;
    failMissingService(__PRETTY_FUNCTION__);
}
