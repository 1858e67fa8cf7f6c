#include "Pictures.h"
#include "framework/core/FLog.h"
#include "framework/graphics/StatisticsOverlay.h"
#include "platform/SdlWindow.h"
#include "support/CallQueueModule.h"
#include "support/Drawing.h"
#include "support/Failures.h"
#include "support/ForwardingDevice.h"
#include "support/VirtualDisplay.h"

#include <fmt/core.h>

#include <thread>

namespace {

using platform::WindowStyle;

class GraphModule : public testing::Test {
protected:
    TestContext m_context;
    FGraphModule& m_graph = m_context.addModule<FGraphModule>();
    Painter& m_painter = m_context.addModule<Painter>();
    platform::HeadlessWindow::State& m_window = m_context.headlessWindow().state();
};

TEST_F(GraphModule, DrawsOnlyWhenReadyAndVisible)
{
    m_context.startModules();
    m_context.advance(160);
    EXPECT_EQ(m_painter.updates, 0);
    m_graph.setReady();
    m_context.advance(130, 1);
    EXPECT_EQ(m_painter.updates, 10);

    m_graph.minimizeWindow();
    m_context.advance(32);
    const int drawn = m_painter.updates;
    m_context.advance(160);
    EXPECT_EQ(m_painter.updates, drawn);
    m_context.headlessWindow().send({platform::WindowEvent::k_restored});
    m_context.advance(160);
    EXPECT_GT(m_painter.updates, drawn) << "restored";

    m_graph.destroyWindow();
    EXPECT_FALSE(m_window.open);
    EXPECT_FALSE(m_painter.renderer);
}

TEST_F(GraphModule, ChangesModeAndSize)
{
    m_window.screenSize = {1024, 768};
    m_graph.setWindowMode(k_modeFullScreen);
    m_context.startModules();
    EXPECT_TRUE(m_graph.isFullScreen());
    EXPECT_EQ(m_window.style, WindowStyle::k_fullScreen);
    // The picture keeps its own size over the whole screen.
    EXPECT_EQ(m_window.clientSize, (FSize{1024, 768}));
    EXPECT_EQ(m_painter.paint([](FRenderer&) {}).size, k_screenSize);
    EXPECT_EQ(m_painter.renderer->virtualSize(), k_screenSize);

    m_graph.setWindowSize({1024, 768});
    m_graph.setWindowMode(k_modeWindowedResizable);
    m_graph.setWindowMode(k_modeDesktop);
    m_context.advance(16);
    EXPECT_EQ(m_window.style, WindowStyle::k_resizable);
    EXPECT_EQ(m_window.clientSize, k_screenSize);
    EXPECT_FALSE(m_graph.isWidescreen());

    m_graph.setResolution({1280, 720});
    m_context.advance(16);
    EXPECT_TRUE(m_graph.isWidescreen());
    EXPECT_EQ(m_graph.getViewport(), (FRect{0, 0, 1280, 720}));
}

TEST_F(GraphModule, MayStartCoveringTheDesktopWithoutCountingAsFullScreen)
{
    m_graph.setWindowMode(k_modeDesktop);
    m_context.startModules();
    EXPECT_EQ(m_graph.getWindowMode(), k_modeDesktop);
    EXPECT_EQ(m_window.style, WindowStyle::k_fullScreen);
    EXPECT_FALSE(m_graph.isFullScreen());
    m_graph.setWindowSize({1024, 768});
    m_context.advance(16);
    EXPECT_EQ(m_window.clientSize, k_screenSize) << "a window that covers the desktop keeps its size";

    m_graph.setWindowMode(k_modeFullScreen);
    m_context.advance(16);
    EXPECT_TRUE(m_graph.isFullScreen());
    m_graph.setResolution({640, 480});
    m_context.advance(16);
    EXPECT_EQ(m_graph.getWindowMode(), k_modeFullScreen);
    EXPECT_FALSE(m_graph.isFullScreen()) << "not on a picture smaller than the screen's";
    m_graph.setResolution({1024, 480});
    EXPECT_FALSE(m_graph.isFullScreen()) << "nor on one that is less tall";
}

// A screen that changes its size under the window is noticed at the first look after 2000 ms, and only by a
// full-screen window that is not minimised.
TEST_F(GraphModule, CoversItsScreenAgainOnceTheScreenHasChangedItsSize)
{
    m_window.screenSize = {1024, 768};
    m_graph.setWindowMode(k_modeFullScreen);
    m_context.startModules();
    EXPECT_EQ(m_window.clientSize, (FSize{1024, 768}));
    m_graph.checkDisplayMode(2001);

    m_window.screenSize = {1280, 1024};
    m_graph.checkDisplayMode(1998);
    EXPECT_EQ(m_window.clientSize, (FSize{1024, 768})) << "not in the first 2000 ms";
    m_graph.checkDisplayMode(1);
    EXPECT_EQ(m_window.clientSize, (FSize{1024, 768})) << "nor at 2000 ms";
    m_graph.checkDisplayMode(1);
    EXPECT_EQ(m_window.clientSize, (FSize{1280, 1024}));

    m_window.screenSize = {1600, 900};
    m_window.minimized = true;
    m_graph.checkDisplayMode(2001);
    EXPECT_EQ(m_window.clientSize, (FSize{1280, 1024})) << "minimised";
    m_window.minimized = false;

    m_graph.setWindowMode(k_modeWindowed);
    m_context.advance(16);
    EXPECT_EQ(m_window.clientSize, k_screenSize);
    m_graph.checkDisplayMode(2001);
    EXPECT_EQ(m_window.clientSize, k_screenSize) << "in a window";

    // The main loop looks by itself.
    m_graph.setWindowMode(k_modeFullScreen);
    m_context.advance(16);
    EXPECT_EQ(m_window.clientSize, (FSize{1600, 900}));
    m_window.screenSize = {1920, 1080};
    m_context.advance(2100);
    EXPECT_EQ(m_window.clientSize, (FSize{1920, 1080}));
}

TEST_F(GraphModule, StaysInTheModeThatWorksAndLogsWhy)
{
    std::vector<std::string> lines;
    setLogOutput([&lines](std::string_view line) { lines.emplace_back(line.substr(0, line.find(" [ @"))); });
    m_window.refuseFullScreen = true;
    m_graph.setWindowMode(k_modeFullScreen);
    m_context.startModules();
    EXPECT_TRUE(m_window.open);
    EXPECT_EQ(m_graph.getWindowMode(), k_modeWindowed);

    m_graph.setWindowMode(k_modeFullScreen);
    m_context.advance(16);
    EXPECT_FALSE(m_graph.isFullScreen());
    // The check of the display's mode does not ask again, and says nothing more.
    m_context.advance(5000);
    setLogOutput({});
    EXPECT_THAT(lines, testing::ElementsAre("The display refused full screen: the game plays in a window",
                                            "The display refused full screen: the game stays in a window"));
}

// Asked on any thread, the pointer is kept in the window's next pass, let go when asked, and let go by the window
// closing.
TEST_F(GraphModule, KeepsThePointerInsideARectangleUntilToldOrClosed)
{
    m_context.startModules();
    constexpr FRect k_area{100, 50, 300, 250};
    std::jthread([&] { m_graph.clipCursor(k_area); }).join();
    EXPECT_FALSE(m_window.confinement);
    m_context.advance(16);
    EXPECT_EQ(m_window.confinement, k_area);

    m_graph.releaseCursorClip();
    m_context.advance(16);
    EXPECT_FALSE(m_window.confinement);

    m_graph.clipCursor(k_area);
    m_context.advance(16);
    m_graph.destroyWindow();
    EXPECT_FALSE(m_window.confinement);
}

/// An engine that only tells when it ticks.
class TickingEngine final : public FEngineInterface {
public:
    explicit TickingEngine(std::function<void()> onTick) : m_onTick(std::move(onTick)) {}

    void init(platform::DrawingDevice&) override {}
    void tick() override { m_onTick(); }
    void shutdown() override {}

private:
    std::function<void()> m_onTick;
};

TEST_F(GraphModule, TheSceneLockKeepsOthersWaitingUntilItsHolderLetsItGo)
{
    EXPECT_TRUE(m_graph.isAvailable());
    // Each other thread says when it is about to ask, so that it most often asks while the lock is still held.
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> released = false;
        std::atomic<int> arriving = 0;
        bool acquiredAfterRelease = false, waitedForRelease = false;
        m_graph.lockScene();
        std::thread acquirer([&] {
            ++arriving;
            m_graph.acquireSceneLock();
            acquiredAfterRelease = released;
            m_graph.releaseSceneLock();
        });
        std::thread waiter([&] {
            ++arriving;
            m_graph.waitSceneUnlocked();
            waitedForRelease = released;
        });
        while (arriving < 2)
            std::this_thread::yield();
        released = true;
        m_graph.unlockScene();
        acquirer.join();
        waiter.join();
        ASSERT_TRUE(acquiredAfterRelease) << round;
        ASSERT_TRUE(waitedForRelease) << round;
    }
    // Let go by another thread than its holder's, it is free for the next.
    m_graph.acquireSceneLock();
    std::thread([&] { m_graph.releaseSceneLock(); }).join();
    m_graph.acquireSceneLock();
    m_graph.unlockScene();
    m_graph.waitSceneUnlocked();
}

// Each frame ticks the engine, then updates the screen, and then draws it.
TEST(GraphModuleFrame, TicksTheEngineThenUpdatesThenDraws)
{
    TestContext game({.preparePlatform = drawOffscreen});
    std::vector<std::string> events;
    const Painter* painter = nullptr;
    const auto note = [&](const char* what) { events.push_back(fmt::format("{} after {}", what, painter->updates)); };
    game.addModule<FGraphModule>(std::make_unique<TickingEngine>([&] { note("tick"); }));
    Painter& frames = game.addModule<Painter>();
    painter = &frames;
    game.startModules();
    for (int frame = 0; frame < 2; ++frame)
        frames.paint([&](FRenderer&) { note("draw"); });
    EXPECT_THAT(events, testing::ElementsAre("tick after 0", "draw after 1", "tick after 1", "draw after 2"));
}

TEST_F(GraphModule, OwnsTheCallQueueOnlyWhileTheFrameIsFilled)
{
    FCallQueue& queue = m_context.addModule<CallQueueModule>().queue;
    m_context.startModules();
    bool owned = false;
    m_painter.paint([&](FRenderer&) { owned = queue.isOwner() && queue.sceneLock().isHeldByCaller(); });
    EXPECT_TRUE(owned);
    EXPECT_FALSE(queue.sceneLock().isHeldByCaller());
}

/// The offscreen device, which keeps each picture that it shows.
class ShowingDevice final : public ForwardingDevice {
public:
    explicit ShowingDevice(std::vector<platform::Picture>& shown) : m_shown(shown) {}

    void present() override
    {
        m_shown.push_back(readPicture());
        ForwardingDevice::present();
    }

private:
    std::vector<platform::Picture>& m_shown;
};

/// The offscreen device, but for a display that it may lose and a reset that may fail.
class LosingDevice final : public ForwardingDevice {
public:
    platform::DeviceReadiness readiness() const override { return now; }
    void reset() override
    {
        ++resets;
        if (resetWorks)
            now = platform::DeviceReadiness::k_ready;
    }
    void present() override
    {
        ++presents;
        ForwardingDevice::present();
    }

    platform::DeviceReadiness now = platform::DeviceReadiness::k_ready;
    bool resetWorks = true;
    int resets = 0, presents = 0;
};

// While the device has lost the display a paint draws and shows nothing, and fails nothing; once it can be reset a
// paint resets it and draws nothing either, and a reset that fails is tried again at the next paint.
TEST(GraphModuleFrame, DrawsNothingWhileTheDeviceIsLostNorAsItIsReset)
{
    LosingDevice* device = nullptr;
    TestContext game({.preparePlatform = [&](platform::Platform& machine) {
        auto made = std::make_unique<LosingDevice>();
        device = made.get();
        machine.drawingDevice = std::move(made);
    }});
    FGraphModule& graph = game.addModule<FGraphModule>();
    const Painter& painter = game.addModule<Painter>();
    game.startModules();
    graph.setReady();

    using enum platform::DeviceReadiness;
    struct Paint {
        platform::DeviceReadiness before;
        bool resetWorks;
        bool drawn, reset;
        platform::DeviceReadiness after;
    };
    int step = 0;
    for (const auto& [before, resetWorks, drawn, reset, after] : {Paint{k_ready, true, true, false, k_ready},
                                                                  {k_lost, true, false, false, k_lost},
                                                                  {k_lost, true, false, false, k_lost},
                                                                  {k_resettable, false, false, true, k_resettable},
                                                                  {k_resettable, true, false, true, k_ready},
                                                                  {k_ready, true, true, false, k_ready}}) {
        device->now = before;
        device->resetWorks = resetWorks;
        const int updates = painter.updates, presents = device->presents, resets = device->resets;
        graph.onPaint();
        EXPECT_EQ(painter.updates - updates, drawn ? 1 : 0) << step;
        EXPECT_EQ(device->presents - presents, drawn ? 1 : 0) << step;
        EXPECT_EQ(device->resets - resets, reset ? 1 : 0) << step;
        EXPECT_EQ(device->now, after) << step++;
    }
}

/// The offscreen device, but one that cannot finish a frame.
class UnfinishingDevice final : public ForwardingDevice {
public:
    void present() override { throw std::runtime_error("out of memory"); }
};

TEST(GraphModuleFrame, AFrameThatCannotBeFinishedIsAFailure)
{
    TestContext game({.preparePlatform = [](platform::Platform& machine) {
        machine.drawingDevice = std::make_unique<UnfinishingDevice>();
    }});
    game.addModule<FGraphModule>();
    Painter& painter = game.addModule<Painter>();
    game.startModules();
    EXPECT_THAT(
        [&] { painter.paint([](FRenderer&) {}); },
        testing::ThrowsMessage<FDebug::LoomcraftException>(testing::AllOf(
            testing::HasSubstr("problem drawing"), testing::HasSubstr("(out of memory) Cannot end the frame!"))));
}

TEST(GraphModuleFigures, VideoMemoryClassesAndStatistics)
{
    constexpr int k_mb = 1 << 20;
    for (const auto& [bytes, wanted] : {std::pair{0, 0},
                                        {12 * k_mb, 0},
                                        {12 * k_mb + 1, 1},
                                        {32 * k_mb, 1},
                                        {32 * k_mb + 1, 2},
                                        {64 * k_mb, 2},
                                        {68 * k_mb, 2},
                                        {68 * k_mb + 1, 3},
                                        {132 * k_mb, 3},
                                        {132 * k_mb + 1, 4},
                                        {260 * k_mb, 4},
                                        {260 * k_mb + 1, 5},
                                        {0x7FFFFFFF, 5}})
        EXPECT_EQ(FGraphModule::classifyVideoMemory(bytes), wanted) << bytes;
    EXPECT_EQ(statisticsText({1234567, 2000000, 0, 999}, 60), "ram:1,234,567 peak:2,000,000 vram:0 peak:999 fps:60");

    // In the frame shown.
    std::vector<platform::Picture> shown;
    TestContext game({.preparePlatform = [&](platform::Platform& machine) {
        machine.drawingDevice = std::make_unique<ShowingDevice>(shown);
    }});
    game.addModule<FGraphModule>();
    game.startModules();
    game.showStatistics = true;
    game.advance(16);
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(countWrong(shown.back(), {0, 0, 400, 14}, [](int, int) { return k_black; }), 500);
}

/// The offscreen device, but for how it opens and what it says of itself.
class StartingDevice final : public ForwardingDevice {
public:
    StartingDevice(bool opens, bool hardware, std::int64_t videoMemory = 0)
        : m_opens(opens), m_hardware(hardware), m_videoMemory(videoMemory)
    {
    }

    void open(platform::Window& window) override
    {
        if (!m_opens)
            throw std::runtime_error("no context");
        ForwardingDevice::open(window);
    }
    platform::DeviceFeatures features() const override
    {
        platform::DeviceFeatures features = ForwardingDevice::features();
        features.hardwareRasterization = m_hardware;
        features.videoMemory = m_videoMemory;
        return features;
    }

private:
    bool m_opens, m_hardware;
    std::int64_t m_videoMemory;
};

TEST(GraphModuleStart, FailsWhereTheDeviceCannotOpenOrDrawsWithoutTheAdapter)
{
    struct Case {
        bool opens, hardware;
        std::string heading, text;
    };
    for (const auto& [opens, hardware, heading, text] :
         {Case{false, true, "problem drawing", "Could not create the drawing device! (no context)"},
          Case{true, false, "could not be started", "hardwareAccelerated"}}) {
        TestContext game({.preparePlatform = [&](platform::Platform& machine) {
            machine.drawingDevice = std::make_unique<StartingDevice>(opens, hardware);
        }});
        game.addModule<FGraphModule>();
        EXPECT_THAT([&] { game.startModules(); }, testing::ThrowsMessage<FDebug::LoomcraftException>(testing::AllOf(
                                                      testing::HasSubstr(heading), testing::HasSubstr(text))));
    }
}

/// The offscreen device where the window is not full screen, or nowhere.
class WindowedDevice final : public ForwardingDevice {
public:
    WindowedDevice(const platform::HeadlessWindow::State& window, bool opensAtAll, int& tries)
        : m_window(window), m_opensAtAll(opensAtAll), m_tries(tries)
    {
    }

    void open(platform::Window& window) override
    {
        ++m_tries;
        if (!m_opensAtAll || m_window.style == WindowStyle::k_fullScreen)
            throw std::runtime_error("not here");
        ForwardingDevice::open(window);
    }

private:
    const platform::HeadlessWindow::State& m_window;
    bool m_opensAtAll;
    int& m_tries;
};

TEST(GraphModuleStart, ADeviceThatCannotDrawOverTheWholeScreenIsTriedOnceMoreInAWindow)
{
    for (const bool opensAtAll : {true, false}) {
        int tries = 0;
        TestContext game({.preparePlatform = [&](platform::Platform& machine) {
            const auto& window = dynamic_cast<platform::HeadlessWindow&>(*machine.window).state();
            machine.drawingDevice = std::make_unique<WindowedDevice>(window, opensAtAll, tries);
        }});
        FGraphModule& graph = game.addModule<FGraphModule>();
        graph.setWindowMode(k_modeFullScreen);
        if (opensAtAll) {
            std::vector<std::string> lines;
            setLogOutput([&lines](std::string_view line) { lines.emplace_back(line.substr(0, line.find(" [ @"))); });
            game.startModules();
            setLogOutput({});
            EXPECT_THAT(lines, testing::ElementsAre("The driver cannot draw over the whole screen (not here): the game "
                                                    "plays in a window"));
            EXPECT_EQ(graph.getWindowMode(), k_modeWindowed);
            EXPECT_FALSE(graph.isFullScreen());
            EXPECT_EQ(game.headlessWindow().state().style, WindowStyle::k_fixed);
            EXPECT_EQ(game.headlessWindow().state().clientSize, k_screenSize);
        } else {
            EXPECT_THAT([&] { game.startModules(); },
                        testing::ThrowsMessage<FDebug::LoomcraftException>(testing::HasSubstr("not here")));
        }
        EXPECT_EQ(tries, 2) << opensAtAll;
    }

    // Started in a window, it is not tried again.
    int tries = 0;
    TestContext game({.preparePlatform = [&](platform::Platform& machine) {
        const auto& window = dynamic_cast<platform::HeadlessWindow&>(*machine.window).state();
        machine.drawingDevice = std::make_unique<WindowedDevice>(window, false, tries);
    }});
    game.addModule<FGraphModule>();
    EXPECT_THAT([&] { game.startModules(); },
                testing::ThrowsMessage<FDebug::LoomcraftException>(testing::HasSubstr("not here")));
    EXPECT_EQ(tries, 1);
}

// What does not fit in 31 bits counts as the most that does; a driver that does not tell counts as 64 MB.
TEST(GraphModuleStart, TakesTheVideoMemoryThatTheDriverTells)
{
    constexpr std::int64_t k_mb = 1 << 20;
    for (const auto& [told, bytes, videoClass] : {std::tuple{std::int64_t{4096} * k_mb, 0x7FFFFFFF, 5},
                                                  {0, 64 * k_mb, 2},
                                                  {-1, 64 * k_mb, 2},
                                                  {96 * k_mb, 96 * k_mb, 3}}) {
        TestContext game({.preparePlatform = [&](platform::Platform& machine) {
            machine.drawingDevice = std::make_unique<StartingDevice>(true, true, told);
        }});
        const FGraphModule& graph = game.addModule<FGraphModule>();
        game.startModules();
        EXPECT_EQ(graph.videoMemory(), bytes) << told;
        EXPECT_EQ(graph.videoMemoryClass(), videoClass) << told;
    }
}

/// The offscreen device, but for what it says of itself.
class DescribedDevice final : public ForwardingDevice {
public:
    explicit DescribedDevice(platform::DeviceFeatures features) : m_features(features) {}

    platform::DeviceFeatures features() const override { return m_features; }

private:
    platform::DeviceFeatures m_features;
};

TEST(GraphModuleStart, TellsWhatTheDeviceSaysItCanDo)
{
    for (const auto& [largest, depth16] : {std::pair{1024, false}, {4096, true}}) {
        TestContext game({.preparePlatform = [&](platform::Platform& machine) {
            machine.drawingDevice = std::make_unique<DescribedDevice>(
                platform::DeviceFeatures{.maxTextureSize = largest, .depth16 = depth16});
        }});
        const FGraphModule& graph = game.addModule<FGraphModule>();
        game.startModules();
        EXPECT_EQ(graph.maxTextureSize(), largest);
        EXPECT_EQ(graph.supportsD16Depth(), depth16);
        EXPECT_TRUE(graph.hasHardwareRasterization());
    }
    EXPECT_EQ(FGraphModule::bitsPerPixel(), 32);
}

TEST(RealWindow, OpensInEitherModeChangesToTheOtherAndCloses)
{
    for (const bool opensFullScreen : {false, true}) {
        const VirtualDisplay display({1600, 900});
        TestContext game({.preparePlatform = [](platform::Platform& machine) {
            machine.window = std::make_unique<platform::SdlWindow>();
            machine.drawingDevice = platform::makeWindowDevice();
        }});
        FGraphModule& graph = game.addModule<FGraphModule>();
        const auto backdrop = makeQuarters(k_screenSize), sprite = makeNoise({64, 64});
        game.addModule<Painter>().draw = [&](FRenderer& renderer) {
            renderer.drawImageAt(backdrop, {});
            renderer.drawImageAt(sprite, {20, 30});
        };
        graph.setWindowMode(opensFullScreen ? k_modeFullScreen : k_modeWindowed);
        game.startModules();
        graph.setReady();

        // The window manager takes its own time.
        const auto eventually = [&](const std::function<bool(const FRect& window)>& isRight) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                game.advance(48);
                if (const auto window = display.findWindow("Valuvio 2010"); window && isRight(*window))
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return false;
        };
        const std::function<bool(const FRect&)> showsThePicture = [&](const FRect& window) {
            const FPoint corner = window.topLeft() + FPoint{20, 30};
            return window.size() == k_screenSize &&
                   countWrong(display.screenshot(), FRect::at(corner, {64, 64}), placedAt(sprite, corner)) == 0;
        };
        const std::function<bool(const FRect&)> fillsTheScreenBetweenBars = [&](const FRect& window) {
            const platform::Picture screen = display.screenshot();
            const auto color = [&](int x, int y) { return screen.at(x, y) & 0xFFFFFF; };
            return window == FRect{0, 0, 1600, 900} && color(199, 0) == 0 && color(200, 0) == 0xFF0000 &&
                   color(1399, 899) == 0xFFFFFF && color(1400, 899) == 0;
        };

        for (const bool fullScreen : {opensFullScreen, !opensFullScreen, opensFullScreen}) {
            graph.setWindowMode(fullScreen ? k_modeFullScreen : k_modeWindowed);
            EXPECT_TRUE(eventually(fullScreen ? fillsTheScreenBetweenBars : showsThePicture)) << opensFullScreen;
            EXPECT_EQ(graph.isFullScreen(), fullScreen);
        }

        game.stopModules();
        EXPECT_FALSE(game.hasFailed()) << game.failureText();
        EXPECT_FALSE(display.findWindow("Valuvio 2010"));
    }
}

// A window that its user makes wider shows the whole picture at its height, between bars.
TEST(RealWindow, AResizedWindowShowsThePictureBetweenBars)
{
    const VirtualDisplay display({1280, 1024});
    TestContext game({.preparePlatform = [](platform::Platform& machine) {
        machine.window = std::make_unique<platform::SdlWindow>();
        machine.drawingDevice = platform::makeWindowDevice();
    }});
    FGraphModule& graph = game.addModule<FGraphModule>();
    const auto backdrop = makeQuarters(k_screenSize);
    game.addModule<Painter>().draw = [&](FRenderer& renderer) { renderer.drawImageAt(backdrop, {}); };
    graph.setWindowMode(k_modeWindowedResizable);
    game.startModules();
    graph.setReady();

    display.resizeWindow("Valuvio 2010", {1000, 600});
    bool shown = false;
    for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
        game.advance(48);
        if (const auto window = display.findWindow("Valuvio 2010"); window && window->size() == FSize{1000, 600}) {
            const platform::Picture screen = display.screenshot();
            const auto color = [&](int x, int y) { return screen.at(window->left + x, window->top + y) & 0xFFFFFF; };
            shown =
                color(99, 0) == 0 && color(100, 0) == 0xFF0000 && color(899, 599) == 0xFFFFFF && color(900, 599) == 0;
        }
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(graph.getViewport(), (FRect{100, 0, 900, 600}));
    game.stopModules();
    EXPECT_FALSE(game.hasFailed()) << game.failureText();
}

// Where the frames end with meshes, cut to a part of their view, the window that scales the picture still shows all of
// it as it changes, between bars.
TEST(RealWindow, AScaledWindowShowsAllOfAPictureThatEndsWithMeshes)
{
    const VirtualDisplay display({1280, 1024});
    TestContext game({.preparePlatform = [](platform::Platform& machine) {
        machine.window = std::make_unique<platform::SdlWindow>();
        machine.drawingDevice = platform::makeWindowDevice();
    }});
    FGraphModule& graph = game.addModule<FGraphModule>();
    std::unique_ptr<platform::Mesh> square;
    FColor backdrop = FColor::rgba(200, 0, 0);
    game.addModule<Painter>().draw = [&](FRenderer& renderer) {
        renderer.fillRect(backdrop, FRect::at({}, k_screenSize));
        platform::DrawingDevice& device = *renderer.device();
        if (!square) {
            const auto corner = [](float x, float y) {
                return platform::MeshVertex{.position = {x, y, 0.5f}, .color = 0xFF2080E0};
            };
            const std::array corners{corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f),
                                     corner(-0.5f, 0.5f)};
            const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
            square = device.createMesh(corners, indices);
        }
        constexpr platform::Matrix k_identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        renderer.begin3D({0, 100, 400, 300});
        device.clipMeshes({0, 100, 200, 300});
        device.clearDepth();
        device.drawMesh(*square, {.modelView = k_identity, .projection = k_identity});
        device.clipMeshes({});
        renderer.end3D();
    };
    graph.setWindowMode(k_modeWindowedResizable);
    game.startModules();
    graph.setReady();

    display.resizeWindow("Valuvio 2010", {1000, 600});
    std::string seen; // On the left bar, the square, round it, and on the right bar.
    const auto shows = [&](std::uint32_t around) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            game.advance(48);
            if (const auto window = display.findWindow("Valuvio 2010"); window && window->size() == FSize{1000, 600}) {
                const platform::Picture screen = display.screenshot();
                const auto color = [&](int x, int y) {
                    return screen.at(window->left + x, window->top + y) & 0xFFFFFF;
                };
                seen = fmt::format("{:06x} {:06x} {:06x} {:06x} {:06x}", color(99, 300), color(250, 200),
                                   color(350, 200), color(800, 500), color(900, 300));
                if (color(99, 300) == 0 && color(250, 200) == 0x2080E0 && color(350, 200) == around &&
                    color(800, 500) == around && color(900, 300) == 0)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    EXPECT_TRUE(shows(0xC80000)) << seen;
    backdrop = FColor::rgba(0, 200, 0);
    EXPECT_TRUE(shows(0x00C800)) << seen;
    game.stopModules();
    EXPECT_FALSE(game.hasFailed()) << game.failureText();
}

} // namespace
