#include "platform/SdlWindow.h"

#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace platform;

namespace {

const std::string k_title = "Window under test";

/// Handles the window's events until X shows it with the size that it reports, in a place that suits. Returns where.
std::optional<FRect> settle(const VirtualDisplay& display, SdlWindow& window,
                            const std::function<bool(const FRect&)>& suits)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        while (window.pollEvent()) {
        }
        const auto place = display.findWindow(k_title);
        if (place && place->size() == window.clientSize() && suits(*place))
            return place;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

} // namespace

TEST(SdlWindow, FillsTheScreenAndComesBackWithOrWithoutAWindowManager)
{
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "with a window manager" : "without one");
        const VirtualDisplay display({1024, 768}, withWindowManager);
        SdlWindow window;
        // Where its user has put it.
        window.open(k_title, k_screenSize, WindowStyle::k_fixed);
        ASSERT_TRUE(settle(display, window, [](const FRect& place) { return place.size() == k_screenSize; }));
        display.moveWindow(k_title, {40, 60});
        const auto windowed = settle(display, window, [](const FRect& place) {
            return place.size() == k_screenSize && place.left < 100 && place.top < 100;
        });
        ASSERT_TRUE(windowed);

        // What the window says it is decides where the picture is drawn and where the pointer is in it.
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fullScreen));
        EXPECT_TRUE(settle(display, window, [](const FRect& place) { return place == FRect{0, 0, 1024, 768}; }));
        EXPECT_EQ(window.screenSize(), (FSize{1024, 768}));
        if (!withWindowManager) {
            // As when the screen has grown under it: asked again, it covers the screen as it now is.
            display.resizeWindow(k_title, {640, 480});
            ASSERT_TRUE(settle(display, window, [](const FRect& place) { return place.size() == FSize{640, 480}; }));
        }
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fullScreen));
        EXPECT_TRUE(settle(display, window, [](const FRect& place) { return place == FRect{0, 0, 1024, 768}; }));

        // Back where it was, not shifted by the frame that a window manager puts back round it.
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
        EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == *windowed; }));

        // One that the game has given another size comes back at that size, and in the same place again.
        constexpr FSize k_resized{960, 640};
        window.setClientSize(k_resized);
        const FRect resized = FRect::at(windowed->topLeft(), k_resized);
        ASSERT_TRUE(settle(display, window, [&](const FRect& place) { return place == resized; }));
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fullScreen));
        EXPECT_TRUE(settle(display, window, [](const FRect& place) { return place == FRect{0, 0, 1024, 768}; }));
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
        EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == resized; }));
    }
}

TEST(SdlWindow, EndsOnATerminationSignalBeforeTheFirstLookAtItsEvents)
{
    // As while the start waits on a file: nothing looks at the events, so the signal must end the program itself.
    for (const int signal : {SIGTERM, SIGINT})
        EXPECT_EXIT(
            {
                const SdlWindow window;
                std::raise(signal);
                std::this_thread::sleep_for(std::chrono::seconds(10));
                std::exit(0);
            },
            testing::ExitedWithCode(128 + signal), "");
}
