#include "framework/core/FProcessModule.h"
#include "framework/ui/screen/FScreen.h"
#include "game/setup/Setup.h"
#include "game_harness/ShutterDevice.h"
#include "platform/Process.h"
#include "platform/SdlWindow.h"
#include "robot/Robot.h"
#include "whole_game/Figures.h"

#include <fmt/ranges.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct RealWindow {
    platform::SdlWindow window;
};

/// Draws a burst of frames into a real window every so often, and times them by the screen that is up.
class TimingDevice final : private RealWindow, public ShutterDevice {
public:
    /// The first frame is the first of a burst, and is drawn as the burst's others are.
    TimingDevice() : ShutterDevice(platform::makeWindowDevice()) { setShutterOpen(true); }

    ~TimingDevice() override
    {
        endVisit();
        // A screen that had no burst to itself has no frame figure.
        for (const auto& [screen, figures] : m_screens) {
            fmt::print("build-{:02} {}\n", screen, figures.buildMs);
            if (figures.frameMs > 0)
                fmt::print("frame-{:02} {}\n", screen, figures.frameMs);
        }
    }

    void open(platform::Window&) override
    {
        window.open("Valuvio benchmark", k_screenSize, platform::WindowStyle::k_fixed);
        ShutterDevice::open(window);
    }

    /// So that starting the game counts neither as building its first screen nor in the processor time of its frame.
    void restartClock()
    {
        m_lastWall = wallMs();
        m_lastCpu = cpuMs();
    }

    /// The most that was resident at once, in bytes. The system's own high-water mark is taken from a count that
    /// each processor keeps apart and adds in now and then, and it fell short of the true peak by as much as 1.7 MB
    /// on 15 cores; the exact count, read at every frame, catches what it misses between two frames.
    std::int64_t peakBytes() const { return std::max(m_peakBytes, platform::residentMemory().peak); }

    void present() override
    {
        ShutterDevice::present();
        m_peakBytes = std::max(m_peakBytes, platform::residentBytes());
        const int screen = getApplication().currentScreenId().value_or(k_screenLoading);
        if (screen != m_visit.screen) {
            Figures& figures = m_screens[screen];
            figures.buildMs = std::max(figures.buildMs, wallMs() - m_lastWall);
            endVisit();
            m_visit = {.screen = screen};
        }
        // The frames of a burst are charged to the screen that they showed, and only a whole burst counts.
        const bool inBurst = m_frame % k_framesPerCycle < k_framesPerBurst;
        if (inBurst)
            m_visit.burst.push_back(cpuMs() - m_lastCpu);
        else
            m_visit.burst.clear();
        m_visit.allInBurst = m_visit.allInBurst && inBurst;
        if (m_visit.burst.size() == k_framesPerBurst)
            chargeBurst();
        setShutterOpen(++m_frame % k_framesPerCycle < k_framesPerBurst);
        m_lastWall = wallMs();
        m_lastCpu = cpuMs();
    }

private:
    static constexpr std::size_t k_framesPerBurst = 7;
    static constexpr std::size_t k_framesPerCycle = 120;

    struct Figures {
        double frameMs = 0; ///< The middle frame of the worst burst.
        double buildMs = 0;
    };

    /// One screen's time on display.
    struct Visit {
        int screen = -1;
        bool allInBurst = true;
        std::vector<double> burst; ///< Its frames in the burst under way.
    };

    /// A screen that was up for less than a burst, as the loading screen is when the robot plays, is judged by the
    /// frames that it showed, if they all fell in one.
    void endVisit()
    {
        if (m_visit.allInBurst && !m_visit.burst.empty())
            chargeBurst();
    }

    void chargeBurst()
    {
        std::vector<double> burst = std::exchange(m_visit.burst, {});
        logBurst(burst);
        std::ranges::sort(burst);
        Figures& figures = m_screens[m_visit.screen];
        figures.frameMs = std::max(figures.frameMs, burst[burst.size() / 2]);
    }

    /// With GAME_BENCH_BURSTS naming a file, each burst is added to it as a line: the screen, the frame that ended
    /// the burst, the seconds since the start, the middle frame and then every frame in the order drawn, in ms.
    void logBurst(const std::vector<double>& burst) const
    {
        const char* path = std::getenv("GAME_BENCH_BURSTS");
        if (path == nullptr || *path == '\0')
            return;
        std::vector<double> sorted = burst;
        std::ranges::sort(sorted);
        std::FILE* file = std::fopen(path, "a");
        if (file == nullptr)
            return;
        fmt::print(file, "{:02} {} {:.1f} {:.1f} {:.1f}\n", m_visit.screen, m_frame, wallMs() / 1000,
                   sorted[sorted.size() / 2], fmt::join(burst, " "));
        std::fclose(file);
    }

    std::map<int, Figures> m_screens;
    Visit m_visit;
    std::size_t m_frame = 0;
    std::int64_t m_peakBytes = 0;
    double m_lastWall = wallMs();
    double m_lastCpu = cpuMs();
};

} // namespace

void measureFirstFrame()
{
    const TemporaryFolder home;
    platform::Platform machine = platform::makeNativePlatform(k_maker, k_product.internalName);
    auto desktop = std::make_unique<platform::HeadlessDesktop>(home.path());
    desktop->archives = {VALUVIO_BINARY_FOLDER};
    machine.desktop = std::move(desktop);

    FContext context(std::move(machine), k_product);
    createModules(context, {});
    context.startModules();
    const auto isShown = [] {
        const std::lock_guard lock(getApplication().getCallQueue().sceneLock());
        return getApplication().currentScreen() && getApplication().currentScreen()->isShown();
    };
    while (!context.hasFailed() && !isShown())
        service<FProcessModule>().run();
    fmt::print("first-frame {}\n", wallMs());

    const auto runFor = [](double milliseconds) {
        for (const double end = wallMs() + milliseconds; wallMs() < end;)
            service<FProcessModule>().run();
    };
    runFor(1000);
    context.window().minimize();
    runFor(1000);
    FDebug::check(context.window().isMinimized(), "The window cannot be minimised: is a window manager running?");
    const double start = cpuMs();
    runFor(5000);
    fmt::print("minimised {}\n", (cpuMs() - start) / 5000 * 100);
}

void measurePlay(const char* play)
{
    Robot robot(RobotOptions::parse(std::vector<std::string>{"--play", play}),
                [] { return std::make_unique<TimingDevice>(); });
    auto& device = dynamic_cast<TimingDevice&>(*context().platform().drawingDevice);
    device.restartClock();
    robot.play();
    fmt::print("memory {}\n", static_cast<double>(device.peakBytes()) / 1e6);
}
