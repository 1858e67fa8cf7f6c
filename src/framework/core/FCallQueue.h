#pragma once

#include "framework/core/FDelegate.h"
#include "framework/core/FSceneLock.h"

#include <deque>
#include <functional>
#include <mutex>

/// Carries changes of widgets, effects and engine objects to the main thread, in the order they were made.
///
/// The queue has an owner only while the main thread updates, draws or replays. The owner's calls run at once;
/// all others wait here for the next replay. The application provides the queue as a service.
class FCallQueue {
public:
    /// Holds the scene lock and makes the calling thread the owner, for as long as it lives.
    class Ownership {
    public:
        explicit Ownership(FCallQueue& queue);
        ~Ownership();
        Ownership(const Ownership&) = delete;
        Ownership& operator=(const Ownership&) = delete;

    private:
        FCallQueue& m_queue;
        std::thread::id m_previous;
    };

    /// While it lives, the calls posted from then on wait, and replays run only those that came before: for a thread
    /// that lets go of the scene lock to build objects that nothing else knows of yet, and whose calls must not run
    /// while it still works on them.
    class Hold {
    public:
        explicit Hold(FCallQueue& queue);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        FCallQueue& m_queue;
    };

    /// `wakeUp` is called after every post.
    explicit FCallQueue(FCallback wakeUp = {}) : m_wakeUp(std::move(wakeUp)) {}

    FSceneLock& sceneLock() { return m_sceneLock; }
    bool isOwner() const { return m_owner == std::this_thread::get_id(); }

    /// The queue grows as needed. A call is dropped only if its target has gone by its turn.
    void postCall(std::function<void()> call, FLifeWatch target = {});
    bool hasPendingCalls() const;
    /// Runs the pending calls as the owner.
    void replay();
    /// Lets go of the pending calls, and of what they hold, without running them.
    void discardPendingCalls();

private:
    struct Record {
        std::function<void()> call;
        FLifeWatch target;
    };

    static constexpr std::size_t k_noHold = static_cast<std::size_t>(-1);

    /// Those that may run now.
    std::deque<Record> takeRecords();

    FCallback m_wakeUp;
    FSceneLock m_sceneLock;
    std::atomic<std::thread::id> m_owner;
    mutable std::mutex m_mutex;
    std::deque<Record> m_records;
    /// The count of records before a hold began; those after it wait.
    std::size_t m_heldFrom = k_noHold;
};
