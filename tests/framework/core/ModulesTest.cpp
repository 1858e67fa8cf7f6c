#include "framework/core/FIdleModule.h"
#include "framework/core/FProcessModule.h"
#include "framework/core/FThreadPoolModule.h"
#include "support/Failures.h"
#include "support/TestContext.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <latch>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Events = std::vector<std::string>;

class Recorder final : public FModule {
public:
    Recorder(std::string name, ModuleLevel level, Events& events)
        : FModule(level), m_name(std::move(name)), m_events(events)
    {
    }
    ~Recorder() override { m_events.push_back("~" + m_name); }

    void startStepOne() override { m_events.push_back(m_name + "1"); }
    void startStepTwo() override { m_events.push_back(m_name + "2"); }
    void stop() override { m_events.push_back("stop " + m_name); }

private:
    std::string m_name;
    Events& m_events;
};

class Worker final : public FThreadedModule {
public:
    explicit Worker(
        Job onStart = [] {}, Job onStop = [] {})
        : FThreadedModule(ModuleLevel::k_default, k_noUpdate),
          m_onStart(std::move(onStart)),
          m_onStop(std::move(onStop))
    {
        provide(*this);
    }

private:
    void startHook() override { m_onStart(); }
    void stopHook() override { m_onStop(); }

    Job m_onStart;
    Job m_onStop;
};

struct Target : FCallTarget {
    void add(int amount) { sum += amount; }
    int sum = 0;
};

const TestContext::Options k_threads{.threading = Threading::k_threads};

} // namespace

TEST(Context, StartsByLevelInTwoStepsAndStopsInReverse)
{
    Events events;
    TestContext context;
    context.addModule<Recorder>("high", ModuleLevel::k_application, events);
    context.addModule<Recorder>("a", ModuleLevel::k_sound, events);
    context.addModule<Recorder>("b", ModuleLevel::k_sound, events);
    context.startModules();
    context.stopModules();

    EXPECT_THAT(events, ElementsAre("a1", "b1", "a2", "b2", "high1", "high2", "stop high", "~high", "stop a", "stop b",
                                    "~b", "~a"));
    EXPECT_EQ(findService<FProcessModule>(), nullptr);
}

TEST(Context, OneLevelStartsInTheOrderMadeAndAfterAFailureNothingMoreStartsOrStops)
{
    constexpr int k_modules = 40;
    {
        Events events;
        TestContext context;
        for (int made = 0; made < k_modules; ++made)
            context.addModule<Recorder>(std::to_string(made), ModuleLevel::k_sound, events);
        context.startModules();
        for (int made = 0; made < k_modules; ++made)
            EXPECT_EQ(events.at(made), std::to_string(made) + "1");
    }
    Events events;
    TestContext context(k_threads);
    context.addModule<Recorder>("a", ModuleLevel::k_default, events);
    context.addModule<Worker>([] { throw 1; });
    context.addModule<Recorder>("high", ModuleLevel::k_application, events);
    EXPECT_EQ(context.run(), 1);
    EXPECT_THAT(events, ElementsAre("a1", "~high", "stop a", "~a"));
}

TEST(Context, AWorkerMayWaitForTheMainThreadWhileItStartsAndStops)
{
    TestContext context(k_threads);
    std::vector<std::thread::id> threads;
    const auto askMainThread = [&] {
        service<FProcessModule>().postJobAndWait([&] { threads.push_back(std::this_thread::get_id()); });
    };
    context.addModule<FIdleModule>();
    context.addModule<Worker>(askMainThread, askMainThread).postJob([] { service<FProcessModule>().quit(); });

    EXPECT_EQ(context.run(), 0);
    EXPECT_EQ(threads, std::vector(2, std::this_thread::get_id()));
}

TEST(Context, TheFirstFailureOnAnyThreadIsReportedOnceAndEndsTheRun)
{
    const auto fail = [] { FDebug::Failure(FMessage::k_fileCorrupted).raise("first {}", 1); };
    const auto failAgain = [] { throw 2; };
    const std::function<void(FContext&)> places[] = {
        [&](FContext& context) { context.addModule<Worker>(fail); },
        [&](FContext& context) { context.addModule<Worker>().postJob(fail); },
        [&](FContext& context) {
            context.addModule<Worker>([] {}, failAgain).postJob([&] {
                service<FProcessModule>().postJobAndWait(fail);
            });
        },
    };
    for (const auto& arrange : places) {
        TestContext context(k_threads);
        arrange(context);
        EXPECT_EQ(context.run(), 1);
        EXPECT_THAT(context.headlessDesktop().errors, ElementsAre(testing::EndsWith("application.")));
        EXPECT_THAT(context.failureText(), HasSubstr("application.\n\nfirst 1\n\ntests/"));
    }
}

TEST(Context, AFailureNamesEachSubjectOnceAndAnyOtherExceptionShowsNoInternals)
{
    {
        TestContext context;
        context.addModule<Worker>([] {
            const FDebug::Subject entry("009/Screen"), archive("data.zip"), again("009/Screen");
            FDebug::Failure(FMessage::k_fileCorrupted).raise("bad");
        });
        EXPECT_EQ(context.run(), 1);
        EXPECT_THAT(context.failureText(), HasSubstr("bad\n  in 009/Screen\n  in data.zip\n\ntests/"));
        EXPECT_THAT(context.headlessDesktop().errors,
                    ElementsAre(testing::EndsWith("the application.\n\n009/Screen\nin data.zip")));
    }
    TestContext context;
    context.addModule<Worker>([] { throw std::bad_alloc(); });
    EXPECT_EQ(context.run(), 1);
    EXPECT_THAT(context.failureText(), HasSubstr("bad_alloc"));
    EXPECT_THAT(context.headlessDesktop().errors, ElementsAre(FMessageTable::text(FMessage::k_systemError)));
}

TEST(Jobs, RunInOrderUnlessReplacedOrCancelled)
{
    TestContext context;
    auto& worker = context.addModule<Worker>();
    context.startModules();

    std::string trace;
    const auto note = [&trace](char mark) { return [&trace, mark] { trace += mark; }; };
    Target cancelled;
    auto destroyed = std::make_unique<Target>();
    worker.postJobReplacing(1, note('x'));
    worker.postJobReplacing(1, note('a'));
    worker.postJob(note('b'));
    worker.postJobReplacing(1, note('c')); // A move must not overtake the click before it.
    worker.postJob(note('x'), cancelled.lifeWatch());
    worker.postJob(note('x'), destroyed->lifeWatch());
    worker.cancelJobs(cancelled);
    destroyed.reset();

    EXPECT_TRUE(worker.postJobAndWait(note('d'), cancelled.lifeWatch()));
    EXPECT_EQ(trace, "abcd");
}

TEST(Jobs, WhoeverWaitsForACancelledJobGoesOn)
{
    TestContext context(k_threads);
    context.startModules();
    auto& process = service<FProcessModule>();
    Target target;
    auto ran = std::async(std::launch::async, [&] { return process.postJobAndWait([] {}, target.lifeWatch()); });
    while (ran.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        process.cancelJobs(target);
    EXPECT_FALSE(ran.get());
}

TEST(Jobs, AStoppedModuleTakesNoMoreAndWhoeverWaitsGoesOn)
{
    TestContext context;
    auto& worker = context.addModule<Worker>();
    context.startModules();
    worker.stop();
    bool ran = false;
    EXPECT_FALSE(worker.postJobAndWait([&ran] { ran = true; }));
    context.step();
    EXPECT_FALSE(ran);
}

TEST(Jobs, WhoeverWaitsForTheJobsPostedSoFarWorksOffTheirOwnMeanwhile)
{
    TestContext context(k_threads);
    auto& worker = context.addModule<Worker>();
    context.startModules();
    auto& process = service<FProcessModule>();
    std::vector<char> order;
    // The first waits for a job of the main thread, which is the one waiting for it.
    worker.postJob([&] {
        process.postJobAndWait([&] { order.push_back('m'); });
        order.push_back('a');
    });
    worker.postJob([&] { order.push_back('b'); });
    EXPECT_TRUE(worker.awaitJobsPosted(10'000, process));
    EXPECT_EQ(order, (std::vector{'m', 'a', 'b'}));
}

TEST(Delegates, AQueuedOneRunsLaterAndNeverAfterItsTarget)
{
    TestContext context;
    auto& worker = context.addModule<Worker>();
    context.startModules();

    Target target;
    const auto add = makeQueuedDelegate(worker, target, &Target::add);
    add(2);
    EXPECT_EQ(target.sum, 0);
    context.step();
    add(30);
    target.unregisterObject();
    add(400);
    context.step();
    EXPECT_EQ(target.sum, 2);
    EXPECT_FALSE(add);
}

TEST(MainLoop, PaintsAtMostEvery12MillisecondsAndNotWhileMinimised)
{
    struct Painter final : FMainLoopListener, FCallTarget {
        void onPaint() override { ++frames; }
        int frames = 0;
    } painter, unheard;
    TestContext context;
    context.startModules();
    service<FProcessModule>().addListener(painter, painter);
    {
        const Target gone;
        service<FProcessModule>().addListener(unheard, gone);
    }

    context.advance(156, 1);
    EXPECT_EQ(painter.frames, 12);
    EXPECT_EQ(unheard.frames, 0);
    context.window().minimize();
    context.advance(130, 1);
    EXPECT_EQ(painter.frames, 12);
}

TEST(MainLoop, LooksForTheWindowOnlyEvery50MillisecondsWhileItIsMinimised)
{
    struct Pump final : FMainLoopListener, FCallTarget {
        void onEventsPumped(int elapsedMs) override { passes.push_back(elapsedMs); }
        std::vector<int> passes;
    } pump;
    TestContext context;
    context.startModules();
    service<FProcessModule>().addListener(pump, pump);

    context.advance(5, 1);
    EXPECT_THAT(pump.passes, ElementsAre(1, 1, 1, 1, 1));
    context.window().minimize();
    pump.passes.clear();
    context.advance(200, 1);
    // The pass that finds the window minimised still comes a millisecond after the one before.
    EXPECT_THAT(pump.passes, ElementsAre(1, 50, 50, 50));
    context.headlessWindow().send({platform::WindowEvent::k_restored});
    pump.passes.clear();
    context.advance(53, 1);
    // The last minimised pass was 49 ms before: the next comes a millisecond after the window is back.
    std::vector<int> expected(53, 1);
    expected.front() = 50;
    EXPECT_EQ(pump.passes, expected);
}

TEST(IdleModule, CallsItsObjectsAndEndsLongParkedThreadsAfterTheFirstHalfMinute)
{
    TestContext context;
    auto& idle = context.addModule<FIdleModule>();
    context.startModules();
    int calls = 0;
    const FCallback count = [&] { ++calls; };
    idle.addObject(count);
    idle.addObject(count);
    idle.addObject(FCallback(std::function<void()>()));
    idle.removeObject(FCallback([] {}));
    context.advance(1000, 50);
    idle.removeObject(count);

    for (int round = 0; round < 3; ++round) {
        std::latch both(2);
        FThread first, second;
        first.start([&] { both.arrive_and_wait(); });
        second.start([&] { both.arrive_and_wait(); });
    }
    context.advance(28900, 100);
    EXPECT_EQ(service<FThreadPoolModule>().threadCount(), 2);
    context.advance(100, 100);
    EXPECT_EQ(service<FThreadPoolModule>().threadCount(), 0);
    EXPECT_EQ(calls, 10);
}

TEST(ThreadPool, ReusesTheNewestParkedThreadAndEndsThoseParked5000MsOnceTheClockIsPast29999)
{
    TestContext context;
    context.startModules();
    auto& pool = service<FThreadPoolModule>();
    ASSERT_EQ(pool.threadCount(), 0);
    context.advance(24999, 24999);

    std::thread::id older, newer, reused;
    std::latch olderGo(1), newerGo(1);
    FThread first, second, third;
    first.start([&] {
        older = std::this_thread::get_id();
        olderGo.wait();
    });
    second.start([&] {
        newer = std::this_thread::get_id();
        newerGo.wait();
    });
    olderGo.count_down();
    first.join();
    context.advance(1, 1);
    newerGo.count_down();
    second.join();
    third.start([&] { reused = std::this_thread::get_id(); });
    third.join();
    EXPECT_EQ(reused, newer);

    // The older thread has been parked for 5000 ms at 29999 ms, the newer one at 30000 ms.
    context.advance(4999, 4999);
    pool.purge();
    EXPECT_EQ(pool.threadCount(), 2);
    context.advance(1, 1);
    pool.purge();
    EXPECT_EQ(pool.threadCount(), 0);
}

TEST(ThreadPool, WorkSharedAheadOfItsNeedIsAllDoneWhenTheSystemHasNoThreadToLend)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "A sanitizer's allocator maps room of its own as it goes, which the cap below would refuse";
#endif
    TestContext context;
    context.startModules();
    std::vector<int> done(16);
    {
        // Room for a few small blocks more, and none for the stack of a new thread.
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit before{};
        getrlimit(RLIMIT_AS, &before);
        rlimit tight = before;
        tight.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + (std::size_t{2} << 20);
        ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
        const struct Restore {
            ~Restore() { setrlimit(RLIMIT_AS, &limit); }
            rlimit limit;
        } restore{before};
        forEachTogether(done.size(), [&](std::size_t i) { ++done[i]; });
    }
    EXPECT_EQ(done, std::vector<int>(16, 1));
    // Threads that ended earlier in the same process leave their stacks for new ones to take without asking for room.
    if (service<FThreadPoolModule>().threadCount() > 0)
        GTEST_SKIP()
            << "The system lent threads on stacks that it had kept: the test shows its case in a process of its own";
}
