#pragma once

#include "framework/core/FThreadedModule.h"

#include <vector>

/// Does chores ten times a second, at the lowest priority: it purges the thread pool and calls whoever has asked.
class FIdleModule final : public FThreadedModule {
public:
    FIdleModule();

    /// Any thread may add and remove; the callback runs on this module's thread.
    void addObject(const FCallback& callback);
    void removeObject(const FCallback& callback);

private:
    void startHook() override;
    void update(int elapsedMs) override;
    /// Calls every callback that was there when the round began.
    void notifyHandleSet();

    std::mutex m_callbacksMutex;
    std::vector<FCallback> m_callbacks;
};
