#pragma once

#include "framework/core/FCallTarget.h"

#include <functional>

class FRenderer;
class FSceneLock;

/// Base of what both the main thread and the application thread touch: widgets, effects and assets.
/// Once it is thread-safe, its writes travel through the call queue.
class FGraphSceneObjectBase : public FCallTarget {
public:
    virtual ~FGraphSceneObjectBase() = default;

    /// Once a frame, on the main thread, while a container tracks the object.
    virtual void update(FRenderer& /*renderer*/, int /*elapsedMs*/) {}

    virtual void setThreadSafe() { m_threadSafe = true; }
    virtual void clearThreadSafe() { m_threadSafe = false; }
    bool isThreadSafe() const { return m_threadSafe; }

    /// Pauses are counted. While one lasts, the object's container passes it no time.
    void addPause() { ++m_pauseCount; }
    void removePause() { m_pauseCount -= m_pauseCount > 0; }
    bool isPaused() const { return m_pauseCount > 0; }

    /// Runs a write now, or queues it if the object is thread-safe and the caller does not own the call queue.
    /// The call may refer to the object, but must hold copies of all else. True when it was queued.
    template <class Call>
    bool callOnOwnerThread(Call call)
    {
        if (!mustQueue()) {
            call();
            return false;
        }
        queueCall(std::move(call));
        return true;
    }

    /// Runs a read under the scene lock. It sees what is stored, not the writes that are still queued.
    template <class Read>
    auto callLocked(Read read) const
    {
        const ReadLock lock(*this);
        return read();
    }

protected:
    FGraphSceneObjectBase() = default;

private:
    class ReadLock {
    public:
        explicit ReadLock(const FGraphSceneObjectBase& object);
        ~ReadLock();
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        FSceneLock* m_lock = nullptr;
    };

    bool mustQueue() const;
    void queueCall(std::function<void()> call) const;

    std::atomic<bool> m_threadSafe = false;
    int m_pauseCount = 0;
};
