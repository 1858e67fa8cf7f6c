#include "UiTest.h"
#include "framework/core/FProcessModule.h"
#include "platform/Process.h"

#include <cstring>
#include <numeric>
#include <thread>

using platform::WindowEvent;
using testing::ElementsAre;

namespace {

class ApplicationTest : public UiTest {};

/// Writes down what happens to it.
class DiaryScreen final : public FScreen {
public:
    DiaryScreen(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) { note("made"); }
    ~DiaryScreen() override { note("gone"); }

    void note(const std::string& what) { m_log.push_back(m_name + ' ' + what); }

private:
    void onPrime() override { note(isThreadSafe() ? "primed too late" : "primed"); }
    void onBuild() override { note("built"); }
    void onShown() override { note("shown"); }
    void resetInputState() override { note("reset"); }
    void onLeave() override { note("left"); }
    void onSuspend() override { note("suspended"); }
    void onResume() override { note("resumed"); }
    bool onKeyDown(KeyCode) override
    {
        note("key");
        return true;
    }

    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(ApplicationTest, EachVisitHasAScreenOfItsOwn)
{
    m_context.addScreen(2, [this] { return makeHandle<DiaryScreen>(m_log, "a"); });
    m_context.addScreen(3, [this] { return makeHandle<DiaryScreen>(m_log, "b"); });
    for (const int id : {2, 2, 3, 2, k_firstScreen}) {
        application().showScreen(id);
        m_driver.waitForScreen(id);
    }
    // The screen that goes is reset before the next is primed, so that it cannot undo what that one starts.
    EXPECT_THAT(m_log, ElementsAre("a made", "a primed", "a built", "a shown",                                //
                                   "b made", "a reset", "b primed", "a left", "a gone", "b built", "b shown", //
                                   "a made", "b reset", "a primed", "b left", "b gone", "a built", "a shown", //
                                   "a reset", "a left", "a gone"));

    application().showScreen(99);
    EXPECT_THAT([&] { m_driver.frame(); }, failsWith("no screen 99"));
}

/// Asks for another screen from one of the hooks of its visit.
class RedirectingScreen final : public FScreen {
public:
    enum Hook { k_prime, k_build, k_shown, k_reset, k_leave };

    RedirectingScreen(Hook hook, int next) : m_hook(hook), m_next(next) {}

private:
    void onPrime() override { redirect(k_prime); }
    void onBuild() override { redirect(k_build); }
    void onShown() override { redirect(k_shown); }
    void resetInputState() override
    {
        FScreen::resetInputState();
        redirect(k_reset);
    }
    void onLeave() override { redirect(k_leave); }
    void redirect(Hook hook) const
    {
        if (hook == m_hook)
            service<FApplication>().showScreen(m_next);
    }

    Hook m_hook;
    int m_next;
};

TEST_F(ApplicationTest, AScreenAskedForFromAnyHookOfAVisitOrTwiceInOneJobIsTheOneThatStays)
{
    using Hook = RedirectingScreen::Hook;
    m_context.addScreen(3, makeHandle<FScreen>);
    for (const Hook hook : {Hook::k_prime, Hook::k_build, Hook::k_shown, Hook::k_reset, Hook::k_leave}) {
        m_context.addScreen(2, [hook] { return makeHandle<RedirectingScreen>(hook, 3); });
        application().showScreen(2);
        // The last two ask only as the screen goes.
        if (hook == Hook::k_reset || hook == Hook::k_leave) {
            m_driver.waitForScreen(2);
            application().showScreen(k_firstScreen);
        }
        m_driver.waitForScreen(3);
        m_driver.advance(100);
        EXPECT_EQ(application().currentScreenId(), 3) << hook;
        application().showScreen(k_firstScreen);
        m_driver.waitForScreen(k_firstScreen);
    }
    m_driver.run([] {
        application().showScreen(2);
        application().showScreen(3);
    });
    m_driver.waitForScreen(3);
    m_driver.advance(100);
    EXPECT_EQ(application().currentScreenId(), 3);
}

TEST_F(ApplicationTest, AScreenBuiltAheadIsTheOneShownAndTheNextScreenBuiltLetsItGo)
{
    m_context.addScreen(2, [this] { return makeHandle<DiaryScreen>(m_log, "a"); });
    m_context.addScreen(3, [this] { return makeHandle<DiaryScreen>(m_log, "b"); });
    m_driver.run([] { application().getScreen(3); });
    m_driver.run([] { application().getScreen(3); });
    application().showScreen(3);
    m_driver.waitForScreen(3);
    application().showScreen(3);
    m_driver.waitForScreen(3);
    EXPECT_THAT(m_log, ElementsAre("b made", "b primed", "b built", "b shown"));

    // Once the cache is emptied, the current screen shown again is built anew.
    m_log.clear();
    m_driver.run([] { screen().clearScreenCache(); });
    application().showScreen(3);
    m_driver.waitForScreen(3);
    EXPECT_THAT(m_log, ElementsAre("b made", "b reset", "b primed", "b left", "b gone", "b built", "b shown"));

    // Built ahead and never shown: the next screen that is built empties the cache, and so it goes unseen.
    m_log.clear();
    m_driver.run([] { application().getScreen(2); });
    m_driver.run([] { application().getScreen(k_firstScreen); });
    EXPECT_THAT(m_log, ElementsAre("a made", "a gone"));
}

TEST_F(ApplicationTest, AScreensFontsLayOutWithoutTheirPicturesWhichAreDecodedBeforeItShows)
{
    const FHandle<FFont> font = m_stock->asset<FFont>(k_fontId);
    font->unload(true);
    bool decodedAsMade = true;
    m_context.addScreen(2, [&] {
        auto screen = makeHandle<FScreen>();
        const auto label = screen->makeChild<FLabel>();
        label->setVisible(false);
        label->setFont(font);
        label->setText(L"Not drawn");
        decodedAsMade = font->atlas()->isReady();
        return screen;
    });
    application().showScreen(2);
    m_driver.waitForScreen(2);
    EXPECT_FALSE(decodedAsMade);
    EXPECT_TRUE(font->atlas()->isReady());
}

TEST_F(ApplicationTest, InputRestsWhileScreensChangeAndTheWindowsStateReachesTheScreen)
{
    m_context.addScreen(2, [this] { return makeHandle<DiaryScreen>(m_log, "a"); });
    addButton({0, 0, 50, 50})->setClickListener([this] {
        ++m_clicks;
        application().showScreen(2);
    });
    for (int click = 0; click < 2; ++click) {
        m_context.headlessWindow().send({WindowEvent::k_pointerDown, {10, 10}});
        m_context.headlessWindow().send({WindowEvent::k_pointerUp, {10, 10}});
    }
    m_driver.frame();
    m_driver.send({.kind = WindowEvent::k_keyPress, .key = 'x'});
    m_driver.waitForScreen(2);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_THAT(m_log, testing::Not(testing::Contains("a key")));

    m_log.clear();
    m_driver.pressKey('x');
    m_driver.send({WindowEvent::k_minimized});
    m_driver.send({WindowEvent::k_restored});
    m_driver.send({WindowEvent::k_closeRequested});
    EXPECT_THAT(m_log, ElementsAre("a key", "a suspended", "a resumed"));
    EXPECT_TRUE(service<FProcessModule>().isQuitting());
}

TEST_F(ApplicationTest, AMinimisedGameUpdatesItsScreenEvery50MillisecondsAndAllItsTimeStillCounts)
{
    struct CountingScreen final : FScreen {
        void onUpdate(int elapsedMs) override { updates.push_back(elapsedMs); }
        std::vector<int> updates;
    };
    m_context.addScreen(2, [] { return makeHandle<CountingScreen>(); });
    application().showScreen(2);
    m_driver.waitForScreen(2);
    auto& counting = dynamic_cast<CountingScreen&>(screen());
    const auto updatesOver = [&](int milliseconds) {
        counting.updates.clear();
        m_context.advance(milliseconds, 1);
        return std::pair(counting.updates.size(), std::accumulate(counting.updates.begin(), counting.updates.end(), 0));
    };

    EXPECT_EQ(updatesOver(40), std::pair(std::size_t{40}, 40));
    m_driver.send({WindowEvent::k_minimized});
    EXPECT_EQ(updatesOver(500), std::pair(std::size_t{10}, 500));
    m_driver.send({WindowEvent::k_restored});
    EXPECT_EQ(updatesOver(40), std::pair(std::size_t{40}, 40));
}

TEST_F(ApplicationTest, TimeInWhichTheGameWasStoppedOrStalledCountsForNothing)
{
    struct CountingScreen final : FScreen {
        void onUpdate(int elapsedMs) override { updatedMs += elapsedMs; }
        int updatedMs = 0;
    };
    m_context.addScreen(2, [] { return makeHandle<CountingScreen>(); });
    application().showScreen(2);
    m_driver.waitForScreen(2);
    auto& counting = dynamic_cast<CountingScreen&>(screen());
    CountdownTimer countdown;
    FHandle<FTimer> timer;
    m_driver.run([&] {
        application().addCountdownTimer(countdown);
        countdown.start(60'000, [] {});
        timer = screen().makeEffect<FTimer>();
        timer->after(60'000, [] {});
    });

    // A slow frame still counts whole; one that the machine stopped the game for, however long, counts nothing, and
    // the game goes on at once: 25 days are more milliseconds than an int holds, and 50 days twice as many.
    constexpr std::int64_t k_dayMs = 86'400'000;
    for (const auto& [stallMs, countedMs] : {std::pair<std::int64_t, int>(1000, 1000),
                                             {1001, 0},
                                             {300'000, 0},
                                             {25 * k_dayMs, 0},
                                             {50 * k_dayMs - 1000, 0}}) {
        m_driver.frame();
        const int updatedBefore = counting.updatedMs;
        const int remainingBefore = timer->getRemaining();
        m_driver.stall(stallMs);
        EXPECT_EQ(counting.updatedMs - updatedBefore, countedMs) << "after " << stallMs << " ms";
        EXPECT_EQ(remainingBefore - timer->getRemaining(), countedMs) << "after " << stallMs << " ms";
        m_driver.frame();
        EXPECT_EQ(remainingBefore - timer->getRemaining(), countedMs + ApplicationDriver::k_frameMs)
            << "the frame after " << stallMs << " ms";
    }
    EXPECT_TRUE(countdown.isActive());
    EXPECT_TRUE(timer->isRunning());
}

TEST_F(ApplicationTest, ATimerOfASecondFiresOnThe63rdFrameAndAPauseHoldsIt)
{
    int fired = 0;
    m_driver.run([&] { screen().makeEffect<FTimer>()->after(1000, screen().queued([&] { ++fired; })); });
    m_driver.frame(30);

    int firedInPause = 0;
    m_driver.run([&] {
        screen().makeUnpausableEffect<FTimer>()->after(16, [&] { ++firedInPause; });
        application().setTimersPaused(true);
        application().setTimersPaused(true);
        screen().makeEffect<FTimer>()->after(16, [&] { ++firedInPause; });
    });
    m_driver.frame(100);
    m_driver.run([&] { application().setTimersPaused(false); });
    EXPECT_EQ(firedInPause, 2);

    m_driver.frame(32);
    EXPECT_EQ(fired, 0);
    m_driver.frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(ApplicationTest, RoomLeftInTheHeapWhileAScreenIsUpGoesBackOnceTheResidentMemoryHasGrownByMuch)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "A sanitizer's allocator keeps a heap of its own, which the C library cannot give back";
#endif
    m_driver.frame(2);
    constexpr int k_blocks = 4096;
    constexpr std::size_t k_blockSize = 8192;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::unique_ptr<char[]> kept;
    const std::int64_t before = platform::residentMemory().current;
    m_driver.run([&] {
        for (int i = 0; i < k_blocks; ++i)
            std::memset(blocks.emplace_back(std::make_unique_for_overwrite<char[]>(k_blockSize)).get(), 1, k_blockSize);
        // Above the room, so that the heap cannot give that back from its top by itself.
        kept = std::make_unique<char[]>(64);
        blocks.clear();
    });
    const std::int64_t room = std::int64_t{k_blocks} * k_blockSize;
    EXPECT_GT(platform::residentMemory().current, before + room / 2);
    m_driver.frame();
    EXPECT_LT(platform::residentMemory().current, before + room / 4);
}

TEST_F(ApplicationTest, WhatWasMeantForAScreenGoesWithIt)
{
    int calls = 0;
    CountdownTimer countdown;
    m_context.addScreen(2, makeHandle<FScreen>);
    m_driver.run([&] {
        application().addCountdownTimer(countdown);
        countdown.start(100, screen().queued([&] { ++calls; }));
        screen().makeEffect<FTimer>()->after(100, [&] { ++calls; });
        application().showScreen(2);
        screen().post([&] { ++calls; });
    });
    m_driver.advance(200);
    m_driver.run([&] { application().setTimersPaused(true); });

    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(countdown.isActive());
}

/// Keeps effects, jobs and queued calls in flight, and hands over to the next such screen in the midst of them.
class BusyScreen final : public FScreen {
public:
    static constexpr int k_bank = 20;
    static constexpr int k_visits = 12;

    BusyScreen(int id, std::atomic<int>& visits) : m_id(id), m_visits(visits)
    {
        m_pulse->pulse(20, {.periodMs = 50});
        m_timer->after(1, queued(&BusyScreen::onTimer));
    }

private:
    void onUpdate(int) override
    {
        m_label->setText(std::to_wstring(m_button->getWidth()));
        m_label->bringToFront();
        application().setTimersPaused(++m_updates % 4 == 0);
    }

    void onTimer()
    {
        m_timer->setPeriod(1);
        const auto spark = makeChild<FImage>(m_bank.asset<FPixmap>(k_stripesId));
        makeEffect<FMoveEffect>(spark)->moveTo({400, 300}, {500});
        if (++m_ticks != 3)
            return;
        if (++m_visits == k_visits)
            application().quit();
        else
            application().showScreen(1 - m_id);
        for (int job = 0; job < 20; ++job)
            post([this] { m_label->setAlpha(m_ticks); });
    }

    static FApplication& application() { return service<FApplication>(); }

    const int m_id;
    std::atomic<int>& m_visits;
    int m_updates = 0;
    int m_ticks = 0;
    BankHolder m_stock{k_stockBank};
    ScreenBank m_bank{k_bank, *this};
    const FHandle<FButton> m_button = m_bank.button(1, [](FButton& button) { button.moveBy({1, 0}); });
    const FHandle<FLabel> m_label = m_bank.widget<FLabel>(2);
    const FHandle<FPulseEffect> m_pulse = makeEffect<FPulseEffect>(m_button);
    const FHandle<FTimer> m_timer = makeUnpausableEffect<FTimer>();
};

TEST(ThreadedApplication, ScreensDieWithJobsCallsAndEffectsPending)
{
    UiContext context({.threading = Threading::k_threads});
    std::atomic<int> visits = 0;
    const ScreenFile::Button button{.skin = k_skinId, .caption = k_greetingId};
    context.addBank(
        BusyScreen::k_bank,
        {.root = {.children = {{.key = 1, .rect = {0, 0, 200, 200}, .part = button},
                               {.key = 2, .rect = {0, 300, 200, 340}, .part = ScreenFile::Label{k_fontId}}}}});
    for (const int id : {0, 1})
        context.addScreen(id, [&, id] { return makeHandle<BusyScreen>(id, visits); });
    service<FApplication>().showScreen(0);

    const std::jthread player([&window = context.headlessWindow()](const std::stop_token& stop) {
        for (int x = 0; !stop.stop_requested(); x = (x + 37) % 300) {
            for (const auto kind : {WindowEvent::k_pointerMove, WindowEvent::k_pointerDown, WindowEvent::k_pointerUp})
                window.send({kind, {x, 100}});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_EQ(context.run(), 0) << context.failureText();
    EXPECT_EQ(visits, BusyScreen::k_visits);
}

} // namespace
