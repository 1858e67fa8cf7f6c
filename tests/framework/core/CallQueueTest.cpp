#include "framework/core/FCallQueue.h"
#include "framework/core/FGraphSceneObjectBase.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <future>

namespace {

struct QueueModule final : FModule {
    QueueModule() { provide(queue); }
    /// Whether the last wake-up found calls to replay.
    bool wokenForCalls = false;
    FCallQueue queue{[this] { wokenForCalls = queue.hasPendingCalls(); }};
};

struct List final : FGraphSceneObjectBase {
    bool add(int value)
    {
        return callOnOwnerThread([this, value] { values.push_back(value); });
    }
    std::size_t size() const
    {
        return callLocked([this] { return values.size(); });
    }
    std::vector<int> values;
};

} // namespace

TEST(CallQueue, QueuesOnlyTheWritesOfThreadSafeObjectsFromOutsideTheOwner)
{
    TestContext context;
    FCallQueue& queue = context.addModule<QueueModule>().queue;
    List list;
    bool ranForTheDead = false;

    EXPECT_FALSE(list.add(1));
    list.setThreadSafe();
    EXPECT_TRUE(list.add(3));
    {
        const List doomed;
        queue.postCall([&ranForTheDead] { ranForTheDead = true; }, doomed.lifeWatch());
    }
    {
        const FCallQueue::Ownership ownership(queue);
        EXPECT_FALSE(list.add(2));
    }
    queue.replay();
    EXPECT_THAT(list.values, testing::ElementsAre(1, 2, 3));
    EXPECT_FALSE(ranForTheDead);
}

TEST(CallQueue, AHoldKeepsTheCallsPostedSinceItBeganUntilItEnds)
{
    TestContext context;
    auto& module = context.addModule<QueueModule>();
    FCallQueue& queue = module.queue;
    List list;
    list.setThreadSafe();
    list.add(1);
    {
        const FCallQueue::Hold hold(queue);
        list.add(2);
        EXPECT_TRUE(queue.hasPendingCalls());
        queue.replay();
        EXPECT_THAT(list.values, testing::ElementsAre(1));
        EXPECT_FALSE(queue.hasPendingCalls());
        list.add(3);
        queue.replay();
        EXPECT_THAT(list.values, testing::ElementsAre(1));
        EXPECT_FALSE(module.wokenForCalls);
    }
    EXPECT_TRUE(module.wokenForCalls) << "the calls let go at the end of a hold wait for no other post";
    EXPECT_TRUE(queue.hasPendingCalls());
    queue.replay();
    EXPECT_THAT(list.values, testing::ElementsAre(1, 2, 3));

    // A replay that finds nothing posted since the hold began still keeps back what is posted after it.
    list.add(4);
    {
        const FCallQueue::Hold hold(queue);
        queue.replay();
        list.add(5);
        EXPECT_FALSE(queue.hasPendingCalls());
        queue.replay();
        EXPECT_THAT(list.values, testing::ElementsAre(1, 2, 3, 4));
    }
    queue.replay();
    EXPECT_THAT(list.values, testing::ElementsAre(1, 2, 3, 4, 5));
}

TEST(CallQueue, LosesNoCallAndKeepsTheirOrderAcrossThreads)
{
    constexpr int k_calls = 50000;
    TestContext context;
    FCallQueue& queue = context.addModule<QueueModule>().queue;
    List list;
    list.setThreadSafe();

    const auto writer = std::async(std::launch::async, [&] {
        const std::scoped_lock outer(queue.sceneLock());
        const std::scoped_lock inner(queue.sceneLock());
        for (int value = 0; value < k_calls; ++value)
            list.add(value);
        const FSceneLock::Released waiting(queue.sceneLock());
        while (list.size() < k_calls)
            std::this_thread::yield();
    });
    while (writer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        queue.replay();
    EXPECT_TRUE(std::ranges::is_sorted(list.values));
}

TEST(Delegate, MayReplaceItselfWhileItRuns)
{
    std::string seen;
    FCallback callback;
    callback = [&, text = std::string(100, 'x')] {
        callback = {};
        seen = text;
    };
    callback();
    callback();
    EXPECT_EQ(seen, std::string(100, 'x'));
}
