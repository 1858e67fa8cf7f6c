#include "platform/SdlWindow.h"

#include "support/VirtualDisplay.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

using namespace platform;

namespace {

const std::string k_title = "Window under test";

/// How many times a window has asked SDL to move it or to give it another size.
int movesAsked = 0;

template <typename Function>
Function* sdls(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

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

/// Opens the window at the picture's size and handles its events until X shows it so. Returns where.
std::optional<FRect> openSettled(const VirtualDisplay& display, SdlWindow& window)
{
    window.open(k_title, k_screenSize, WindowStyle::k_fixed);
    return settle(display, window, [](const FRect&) { return true; });
}

/// For xdotool: gives the window under test the focus.
const std::string k_activate = fmt::format("search --name '{}' windowactivate --sync", k_title);

/// Waits, without handling the window's events, until X shows it in that place.
bool appears(const VirtualDisplay& display, const FRect& place)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (display.findWindow(k_title) == place)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

/// What the window makes of a typist's keys, given to xdotool, as "press 0061" and the like; the modifiers' own
/// presses and releases are left out.
std::vector<std::string> keysOf(SdlWindow& window, const TemporaryFolder& shell, const std::string& typing)
{
    shell.run("xdotool " + typing);
    std::vector<std::string> keys;
    for (int look = 0; look < 15; ++look) {
        while (const auto event = window.pollEvent()) {
            constexpr std::array k_kinds = {"press", "repeat", "release"};
            const bool isModifier = event->key >= k_keyShift && event->key <= k_keyAlt;
            if (event->kind >= WindowEvent::k_keyPress && event->kind <= WindowEvent::k_keyRelease && !isModifier)
                keys.push_back(fmt::format("{} {:04X}", k_kinds.at(event->kind - WindowEvent::k_keyPress), event->key));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return keys;
}

/// A key held down, as `keysOf` tells it: its press, its repeats and its release, nothing else between.
void expectHeld(const std::vector<std::string>& held, const std::string& code)
{
    ASSERT_GE(held.size(), 3) << code;
    EXPECT_EQ(held.front(), "press " + code);
    EXPECT_EQ(held.back(), "release " + code);
    EXPECT_EQ(std::ranges::count(held, "repeat " + code), held.size() - 2) << code;
}

} // namespace

// Counted on the way to SDL's own, so that a test can tell what the window asks of a window manager.
extern "C" void SDL_SetWindowPosition(SDL_Window* window, int x, int y)
{
    ++movesAsked;
    sdls<decltype(SDL_SetWindowPosition)>("SDL_SetWindowPosition")(window, x, y);
}

extern "C" void SDL_SetWindowSize(SDL_Window* window, int width, int height)
{
    ++movesAsked;
    sdls<decltype(SDL_SetWindowSize)>("SDL_SetWindowSize")(window, width, height);
}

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

TEST(SdlWindow, SwitchesUnderAWindowManagerWithoutWaitingForMovesThatHaveAlreadyBeenMade)
{
    // The window manager that has framed the window takes the screen for it and puts it back itself: a move that the
    // window asked for besides would wait a tenth of a second for one that has already been made, showing what was on
    // the screen before meanwhile, and one made with a wrong idea of the frame would leave the window out of its place.
    // What SDL knows of the frame comes with the window manager's events, which the game may not have handled as it
    // switches again: just after the window is back in its place, SDL still has it frameless as in full screen; and a
    // player who clicks twice in a row switches twice before a look.
    const VirtualDisplay display({1024, 768});
    SdlWindow window;
    window.open(k_title, k_screenSize, WindowStyle::k_fixed);
    const auto windowed =
        settle(display, window, [](const FRect& place) { return place.size() == k_screenSize && place.top > 0; });
    ASSERT_TRUE(windowed);
    constexpr FRect k_screen{0, 0, 1024, 768};
    const auto frameless = [&] {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window.handle(), &top, &left, &bottom, &right);
        return top + left + bottom + right == 0;
    };

    enum Next { k_afterALook, k_beforeALook, k_atOnce };
    const std::pair<std::string, std::vector<std::pair<WindowStyle, Next>>> cases[] = {
        {"after a look each time", {{WindowStyle::k_fullScreen, k_afterALook}, {WindowStyle::k_fixed, k_afterALook}}},
        {"as soon as the window is back in its place",
         {{WindowStyle::k_fullScreen, k_afterALook},
          {WindowStyle::k_fixed, k_beforeALook},
          {WindowStyle::k_fullScreen, k_afterALook},
          {WindowStyle::k_fixed, k_afterALook}}},
        {"twice in a row", {{WindowStyle::k_fullScreen, k_atOnce}, {WindowStyle::k_fixed, k_afterALook}}},
    };
    for (const auto& [name, switches] : cases) {
        SCOPED_TRACE(name);
        movesAsked = 0;
        for (const auto& [style, next] : switches) {
            ASSERT_TRUE(window.setStyle(style));
            const FRect place = style == WindowStyle::k_fullScreen ? k_screen : *windowed;
            if (next == k_afterALook) {
                // In full screen, until SDL has heard that the frame has gone, as a game that is drawing has.
                EXPECT_TRUE(settle(display, window, [&](const FRect& shown) {
                    return shown == place && (style != WindowStyle::k_fullScreen || frameless());
                }));
            } else if (next == k_beforeALook) {
                EXPECT_TRUE(appears(display, place));
            }
        }
        EXPECT_EQ(movesAsked, 0);
    }
}

TEST(SdlWindow, ShowsTheWholePictureOnAScreenSmallerThanIt)
{
    constexpr FRect k_screen{0, 0, 640, 480};
    const auto whole = [&](const FRect& place) {
        return place.left >= 0 && place.top >= 0 && place.right <= k_screen.right && place.bottom <= k_screen.bottom &&
               place.width() * k_screenSize.height == place.height() * k_screenSize.width;
    };
    for (const bool withWindowManager : {false, true}) {
        for (const WindowStyle opening : {WindowStyle::k_fixed, WindowStyle::k_fullScreen}) {
            SCOPED_TRACE(fmt::format("{}, opened {}", withWindowManager ? "with a window manager" : "without one",
                                     opening == WindowStyle::k_fixed ? "in a window" : "in full screen"));
            const VirtualDisplay display(k_screen.size(), withWindowManager);
            SdlWindow window;
            window.open(k_title, k_screenSize, opening);
            if (opening == WindowStyle::k_fullScreen) {
                ASSERT_TRUE(settle(display, window, [&](const FRect& place) { return place == k_screen; }));
                ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
            }
            const auto place = settle(display, window, whole);
            ASSERT_TRUE(place);
            if (withWindowManager) {
                EXPECT_GT(place->top, 0) << "room for the title bar";
            }
        }
    }
}

TEST(SdlWindow, ShowsTheWholePictureOnAMonitorNarrowerThanItBetweenTwoWiderOnes)
{
    // One turned on its side.
    constexpr FRect k_small{1280, 0, 1920, 1024};
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "with a window manager" : "without one");
        const VirtualDisplay display({3200, 1024}, withWindowManager);
        display.partScreen({{0, 0, 1280, 1024}, k_small, {1920, 0, 3200, 1024}});
        SdlWindow window;
        window.open(k_title, k_screenSize, WindowStyle::k_fixed);
        // Of the picture's shape to within a pixel, since the room that the frame leaves seldom divides evenly.
        EXPECT_TRUE(settle(display, window, [&](const FRect& place) {
            return k_small.intersected(place) == place &&
                   std::abs(place.width() * k_screenSize.height - place.height() * k_screenSize.width) <
                       k_screenSize.width;
        }));
    }
}

TEST(SdlWindow, FillsOnlyTheMonitorThatItIsOnWhereTheScreenIsPartedInTwo)
{
    // A small monitor on the left and a wider one on the right, of another height, on one output.
    constexpr FRect k_left{0, 0, 1280, 1024};
    constexpr FRect k_right{1280, 0, 3200, 1080};
    const auto onRight = [&](const FRect& place) {
        return place.size() == k_screenSize && k_right.intersected(place) == place;
    };
    for (const bool withWindowManager : {false, true}) {
        for (const WindowStyle opening : {WindowStyle::k_fixed, WindowStyle::k_fullScreen}) {
            SCOPED_TRACE(fmt::format("{}, opened {}", withWindowManager ? "with a window manager" : "without one",
                                     opening == WindowStyle::k_fixed ? "in a window" : "in full screen"));
            const VirtualDisplay display({3200, 1080}, withWindowManager);
            display.partScreen({k_left, k_right});
            SdlWindow window;
            // In the middle of the whole screen, or over all of it, it would lie across the gap between the two.
            window.open(k_title, k_screenSize, opening);
            if (opening == WindowStyle::k_fullScreen) {
                EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == k_right; }));
                EXPECT_EQ(window.screenSize(), k_right.size()) << "what the game checks its client area against";
                ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
            }
            EXPECT_TRUE(settle(display, window, onRight));

            // Moved to the other monitor in a window, it fills that one, and comes back.
            display.moveWindow(k_title, {40, 60});
            const auto windowed = settle(display, window, [](const FRect& place) {
                return place.size() == k_screenSize && place.left < 100 && place.top < 100;
            });
            ASSERT_TRUE(windowed);
            ASSERT_TRUE(window.setStyle(WindowStyle::k_fullScreen));
            EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == k_left; }));
            EXPECT_EQ(window.screenSize(), k_left.size());
            ASSERT_TRUE(window.setStyle(WindowStyle::k_fullScreen));
            EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == k_left; }));
            ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
            EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == *windowed; }));
        }
    }
}

TEST(SdlWindow, FillsTheScreenAtEachResolutionThatTheDesktopSetsWhileItIsInFullScreen)
{
    if (!VirtualDisplay::hasOutputs())
        GTEST_SKIP() << "No X server is at hand whose outputs take other resolutions";
    // What the game does every two seconds in full screen.
    const auto checkCovered = [](SdlWindow& window) {
        if (window.clientSize() != window.screenSize())
            window.setStyle(WindowStyle::k_fullScreen);
    };
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "with a window manager" : "without one");
        const VirtualDisplay display(VirtualDisplay::Outputs{}, {1024, 768}, withWindowManager);
        SdlWindow window;
        window.open(k_title, k_screenSize, WindowStyle::k_fullScreen);
        ASSERT_TRUE(settle(display, window, [](const FRect& place) { return place == FRect{0, 0, 1024, 768}; }));
        // Larger than the screen that SDL saw as the window opened, which it goes on telling of, then smaller, and
        // back.
        for (const FSize resolution : {FSize{1280, 1024}, FSize{800, 600}, FSize{1024, 768}}) {
            SCOPED_TRACE(fmt::format("at {} x {}", resolution.width, resolution.height));
            const FRect screen = FRect::at({0, 0}, resolution);
            display.setOutput(0, screen);
            EXPECT_TRUE(settle(display, window, [&](const FRect& place) {
                checkCovered(window);
                return place == screen;
            }));
            EXPECT_EQ(window.screenSize(), resolution);
            // Where the game took the screen for another size, it left full screen and came back at each check.
            movesAsked = 0;
            for (int check = 0; check < 3; ++check) {
                checkCovered(window);
                EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == screen; }));
            }
            EXPECT_EQ(movesAsked, 0);
        }

        // Back in a window, it lies in the middle of the screen as it now is, frame and all.
        const FRect larger{0, 0, 1280, 1024};
        display.setOutput(0, larger);
        EXPECT_TRUE(settle(display, window, [&](const FRect& place) {
            checkCovered(window);
            return place == larger;
        }));
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
        EXPECT_TRUE(settle(display, window, [&](const FRect& place) {
            const FPoint middle = place.center();
            return place.size() == k_screenSize && std::abs(middle.x - 640) <= 1 && std::abs(middle.y - 512) <= 20;
        }));
    }
}

// A desk of two monitors from the start: full screen on the second, which lies outside the first, fills it at its own
// size.
TEST(SdlWindow, FillsTheSecondOutputOfADeskThatHadItAsTheGameStarted)
{
    if (!VirtualDisplay::hasOutputs())
        GTEST_SKIP() << "No X server is at hand whose outputs take other resolutions";
    const FRect k_second = FRect::at({1024, 0}, {800, 600});
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "with a window manager" : "without one");
        const VirtualDisplay display(VirtualDisplay::Outputs{}, {1024, 768}, withWindowManager);
        display.setOutput(1, k_second);
        SdlWindow window;
        ASSERT_TRUE(openSettled(display, window));
        display.moveWindow(k_title, {1100, 40});
        ASSERT_TRUE(settle(display, window, [&](const FRect& place) { return k_second.contains(place.center()); }));
        ASSERT_TRUE(window.setStyle(WindowStyle::k_fullScreen));
        EXPECT_TRUE(settle(display, window, [&](const FRect& place) { return place == k_second; }));
        EXPECT_EQ(window.screenSize(), k_second.size());
        EXPECT_EQ(window.clientSize(), k_second.size());
    }
}

// The game's cursor is drawn for the picture: where full screen shows the picture at two or three times its size, the
// cursor is shown so many times larger too, and pointing by the same pixel of it; in a window at the picture's size,
// at its own size again.
TEST(SdlWindow, ShowsTheGamesCursorAtTheWholeTimesThatItScalesThePicture)
{
    constexpr std::uint32_t k_green = 0xFF00FF00;
    constexpr FSize k_cursor{8, 8};
    const CursorImage image{k_cursor, {2, 1}, std::vector<std::uint32_t>(64, k_green)};
    // Where the cursor stands on the screen, as the pixels of its colour there: none when it is not shown.
    const auto shownCursor = [](const VirtualDisplay& display, FSize screen) -> std::optional<FRect> {
        const Picture picture = display.screenshot(true);
        std::optional<FRect> found;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                if (picture.pixels[static_cast<std::size_t>(y * screen.width + x)] != k_green)
                    continue;
                const FRect pixel{x, y, x + 1, y + 1};
                found = found ? found->united(pixel) : pixel;
            }
        }
        return found;
    };
    struct Case {
        FSize screen;
        int times;
    };
    for (const auto& [screen, times] : {Case{{3840, 2160}, 3}, Case{{2560, 1440}, 2}, Case{{1366, 768}, 1}}) {
        SCOPED_TRACE(fmt::format("{} x {}", screen.width, screen.height));
        const VirtualDisplay display(screen, false);
        SdlWindow window;
        window.open(k_title, k_screenSize, WindowStyle::k_fullScreen);
        ASSERT_TRUE(settle(display, window, [&](const FRect& place) { return place.size() == screen; }));
        window.setCursor(&image);
        constexpr FPoint k_pointer{700, 500};
        display.movePointer(k_pointer);
        const auto shown = shownCursor(display, screen);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, FRect::at(k_pointer - FPoint{2 * times + times / 2, times + times / 2},
                                    {k_cursor.width * times, k_cursor.height * times}));

        if (times > 1) {
            ASSERT_TRUE(window.setStyle(WindowStyle::k_fixed));
            const auto place = settle(display, window, [](const FRect& at) { return at.size() == k_screenSize; });
            ASSERT_TRUE(place);
            display.movePointer(place->topLeft() + FPoint{350, 250});
            for (int look = 0; look < 10; ++look) {
                while (window.pollEvent()) {
                }
            }
            const auto windowed = shownCursor(display, screen);
            ASSERT_TRUE(windowed);
            EXPECT_EQ(windowed->size(), k_cursor);
        }
    }
}

// A window manager picks the icon's size that suits the place that it shows it in, so the window hands on every one
// that it was given, as it was drawn, in place of the generic one that the manager gives a window without, and again
// when it opens anew.
TEST(SdlWindow, GivesItsWindowEverySizeOfItsIcon)
{
    const std::vector<IconImage> icon = {{{2, 2}, {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF}},
                                         {{3, 1}, {0xFFAA0000, 0xFF00AA00, 0xFF0000AA}}};
    const std::vector<std::uint32_t> expected = {2, 2, 0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF,
                                                 3, 1, 0xFFAA0000, 0xFF00AA00, 0xFF0000AA};
    const VirtualDisplay display({1024, 768});
    SdlWindow window;
    ASSERT_TRUE(openSettled(display, window));
    // Until then the window manager shows one of its own.
    EXPECT_NE(display.windowIcon(k_title), expected);
    window.setIcon(icon);
    EXPECT_EQ(display.windowIcon(k_title), expected);

    window.close();
    window.open(k_title, k_screenSize, WindowStyle::k_fixed);
    ASSERT_TRUE(settle(display, window, [](const FRect&) { return true; }));
    EXPECT_EQ(display.windowIcon(k_title), expected);
}

// Until the game's first frame is in it, the window shows black rather than what lay under it on the screen: here
// the root window's green, which a window made without a background shows through.
TEST(SdlWindow, ShowsBlackFromTheMomentItIsShownUntilTheGameDraws)
{
    for (const bool withWindowManager : {false, true}) {
        for (const WindowStyle opening : {WindowStyle::k_fixed, WindowStyle::k_fullScreen}) {
            SCOPED_TRACE(fmt::format("{}, opened {}", withWindowManager ? "with a window manager" : "without one",
                                     opening == WindowStyle::k_fixed ? "in a window" : "in full screen"));
            const VirtualDisplay display({1024, 768}, withWindowManager);
            const TemporaryFolder shell;
            shell.run("xsetroot -solid '#2E8B57'");
            SdlWindow window;
            window.open(k_title, k_screenSize, opening);
            const auto place = settle(display, window, [](const FRect&) { return true; });
            ASSERT_TRUE(place);
            const Picture screen = display.screenshot();
            int shown = 0;
            for (int y = place->top; y < place->bottom; ++y) {
                for (int x = place->left; x < place->right; ++x)
                    shown += screen.at(x, y) != 0xFF000000;
            }
            EXPECT_EQ(shown, 0) << "of " << place->width() * place->height() << " pixels";
        }
    }
}

TEST(SdlWindow, GivesTheGameItsKeysAsTypedAndEachReleaseAsItsPress)
{
    const VirtualDisplay display({1024, 768});
    const TemporaryFolder shell;
    SdlWindow window;
    ASSERT_TRUE(openSettled(display, window));
    shell.run("xdotool " + k_activate);

    using Keys = std::vector<std::string>;
    const std::pair<std::string, Keys> cases[] = {
        {"key Return KP_Enter Escape",
         {"press E001", "release E001", "press E001", "release E001", "press E002", "release E002"}},
        {"key shift+a space ctrl+a KP_1",
         {"press 0041", "release 0041", "press 0020", "release 0020", "press 0031", "release 0031"}},
        {"key Tab shift+Tab BackSpace Delete F12",
         {"press E021", "release E021", "press E022", "release E022", "press E009", "release E009", "press E00A",
          "release E00A", "press E01A", "release E01A"}},
        // Only the left Shift key makes a Shift+Tab. The right one is given by its own key code, 62, since by its name
        // the left one is pressed with it.
        {"keydown 62 key Tab keyup 62 keydown Shift_L key Tab keyup Shift_L",
         {"press E021", "release E021", "press E022", "release E022"}},
        {"key Left Right Up Down Prior Next Insert F1",
         {"press E003", "release E003", "press E004", "release E004", "press E005", "release E005", "press E006",
          "release E006", "press E007", "release E007", "press E008", "release E008", "press E00B", "release E00B",
          "press E00F", "release E00F"}},
        // The keypad with Num Lock off (its key, 77, turns it off and on again), given by key codes, since xdotool
        // would turn the lock to reach a key by its name: 4, 6, 8, 2, 9, 3, point and 0. Its 7 and 1 stand for keys
        // that the game has no code for. With the lock on, 4 types its digit, and moves again with Shift.
        {"key 77 key 83 85 80 88 81 89 91 90 79 87 key 77 key 83 shift+83",
         {"press E003",   "release E003", "press E004",   "release E004", "press E005",
          "release E005", "press E006",   "release E006", "press E007",   "release E007",
          "press E008",   "release E008", "press E00A",   "release E00A", "press E00B",
          "release E00B", "press 0034",   "release 0034", "press E003",   "release E003"}},
        // A release is what its press was, whatever the Shift key did between them or which key went up first.
        {"keydown shift keydown b keyup shift keydown c keyup b keyup c",
         {"press 0042", "press 0063", "release 0042", "release 0063"}},
    };
    for (const auto& [typing, expected] : cases)
        EXPECT_EQ(keysOf(window, shell, typing), expected) << typing;

    // A French keyboard types the signs and letters of its top row without Shift and the digits with it, and its dead
    // circumflex makes one letter with the key after it. By key codes, as its keys stand where a US keyboard has 1, 2
    // and [.
    shell.run("setxkbmap -layout fr");
    EXPECT_EQ(keysOf(window, shell, "key 10 11 shift+11 34 26"),
              (Keys{"press 0026", "release 0026", "press 00E9", "release 00E9", "press 0032", "release 0032",
                    "press 00EA", "release 00EA"}));
    shell.run("setxkbmap -layout us");

    // What an input method hands over in one piece, such as a dead key with a letter that it does not go with.
    SDL_Event text{.text = {.type = SDL_TEXTINPUT, .windowID = SDL_GetWindowID(window.handle())}};
    std::strcpy(text.text.text, "^q\u00E9\U0001F600!");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    EXPECT_EQ(keysOf(window, shell, "sleep 0"), (Keys{"press 005E", "release 005E", "press 0071", "release 0071",
                                                      "press 00E9", "release 00E9", "press 0021"}));

    for (const std::string key : {"b", "BackSpace"}) {
        SCOPED_TRACE(key);
        const Keys held = keysOf(window, shell, fmt::format("keydown {0} sleep 1 keyup {0}", key));
        ASSERT_GE(held.size(), 3);
        expectHeld(held, held.front().substr(held.front().find(' ') + 1));
    }
    // Once the held key is up, what an input method hands over is a new press.
    std::strcpy(text.text.text, "!");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    EXPECT_EQ(keysOf(window, shell, "sleep 0"), (Keys{"press 0021"}));
}

TEST(SdlWindow, LetsGoOfAHeldKeyAsTheFocusGoesAndTakesNoneThatWasHeldForAnotherWindowAsItCame)
{
    const VirtualDisplay display({1024, 768});
    const TemporaryFolder shell;
    SdlWindow window;
    const auto place = openSettled(display, window);
    ASSERT_TRUE(place);
    const std::string other = "search --sync --name '^xmessage$' windowactivate --sync";
    shell.run("xmessage -geometry +0+0 other >/dev/null 2>&1 & echo $! >other; xdotool " + other);
    shell.run("xdotool " + k_activate);

    // Held here, a key is let go as another window takes the focus; where its release then goes is not ours. The
    // pointer going out and coming back in does not make it one held for another window.
    expectHeld(keysOf(window, shell, "keydown Return sleep 1 " + other + " sleep 0.3 keyup Return"), "E001");
    shell.run("xdotool " + k_activate);
    std::vector<std::string> held =
        keysOf(window, shell,
               fmt::format("mousemove {} {} keydown b sleep 1 mousemove 1020 760 sleep 0.3 mousemove {} {}",
                           place->left + 100, place->top + 100, place->left + 200, place->top + 200));
    const std::vector<std::string> back = keysOf(window, shell, "sleep 0.5");
    EXPECT_FALSE(back.empty());
    std::ranges::copy(back, std::back_inserter(held));
    std::ranges::copy(keysOf(window, shell, "keyup b"), std::back_inserter(held));
    expectHeld(held, "0062");
    shell.run("xdotool " + other);

    // Held down over there as the focus comes here, it was pressed for that window: its repeats here would come as a
    // press, and an Enter meant for another program would confirm a name. A key pressed meanwhile is the player's,
    // and so is the next press of the held one.
    EXPECT_EQ(
        keysOf(window, shell, "keydown Return " + k_activate + " sleep 1 key x sleep 0.3 keyup Return key Return"),
        (std::vector<std::string>{"press 0078", "release 0078", "press E001", "release E001"}));
    shell.run("kill $(cat other)");
}

TEST(SdlWindow, LetsGoOfWhatThePointerHeldWhenAnotherWindowTakesTheFocusAndMarksTheSecondPressOfADoubleClick)
{
    const VirtualDisplay display({1024, 768});
    const TemporaryFolder shell;
    SdlWindow window;
    const auto place = openSettled(display, window);
    ASSERT_TRUE(place);

    std::vector<std::string> seen;
    const auto act = [&](const std::string& command) {
        shell.run(command);
        for (int look = 0; look < 15; ++look) {
            while (const auto event = window.pollEvent()) {
                if (event->kind == WindowEvent::k_pointerDown || event->kind == WindowEvent::k_pointerUp)
                    seen.push_back(fmt::format("{} {},{}{}{}",
                                               event->kind == WindowEvent::k_pointerDown ? "down" : "up",
                                               event->position.x, event->position.y,
                                               event->button == PointerButton::k_left    ? ""
                                               : event->button == PointerButton::k_right ? " right"
                                                                                         : " middle",
                                               event->doubleClick ? " again" : ""));
                else if (event->kind == WindowEvent::k_activated || event->kind == WindowEvent::k_deactivated)
                    seen.push_back(event->kind == WindowEvent::k_activated ? "focus" : "no focus");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    const auto at = [&](FPoint point) { return fmt::format("{} {}", place->left + point.x, place->top + point.y); };
    act("xdotool " + k_activate);
    seen.clear();
    act("xdotool mousemove " + at({100, 100}) + " mousedown 1");
    // As a window that opens over the game, or one that its user brings up with the button still held.
    act("xmessage -geometry +0+0 other >/dev/null 2>&1 & echo $! >other; xdotool search --sync --name '^xmessage$' "
        "windowactivate --sync");
    act("xdotool mousemove 20 20 mouseup 1");
    act("xdotool " + k_activate);
    act("xdotool mousemove " + at({200, 150}) + " click 1 click 3 click 2");
    act("xdotool sleep 1 mousemove " + at({300, 150}) + " click --repeat 2 --delay 60 1");
    // The first press after the focus comes back begins a drag there, not a click where the drag ends.
    act("xdotool mousemove " + at({100, 100}) + " mousedown 1");
    act("xdotool search --sync --name '^xmessage$' windowactivate --sync");
    act("xdotool mousemove 20 20 mouseup 1");
    act("xdotool " + k_activate);
    act("xdotool mousemove " + at({150, 150}) + " mousedown 1");
    act("xdotool mousemove " + at({180, 160}));
    act("xdotool mouseup 1");
    shell.run("kill $(cat other)");
    EXPECT_EQ(seen, (std::vector<std::string>{"down 100,100",
                                              "up 100,100",
                                              "no focus",
                                              "focus",
                                              "down 200,150",
                                              "up 200,150",
                                              "down 200,150 right",
                                              "up 200,150 right",
                                              "down 200,150 middle",
                                              "up 200,150 middle",
                                              "down 300,150",
                                              "up 300,150",
                                              "down 300,150 again",
                                              "up 300,150",
                                              "down 100,100",
                                              "up 100,100",
                                              "no focus",
                                              "focus",
                                              "down 150,150",
                                              "up 180,160"}));
}

TEST(SdlWindow, TellsADoubleClickByHowFarApartItsPressesAreInThePicture)
{
    const VirtualDisplay display({2560, 1920});
    const TemporaryFolder shell;
    SdlWindow window;
    window.open(k_title, k_screenSize, WindowStyle::k_fixed);
    const struct {
        int scale;
        /// Along the picture's width.
        int apart;
        bool doubleClick;
    } cases[] = {{1, 20, true}, {1, 40, false}, {3, 20, true}, {3, 40, false}};
    for (const auto& [scale, apart, doubleClick] : cases) {
        SCOPED_TRACE(fmt::format("{} times, {} apart", scale, apart));
        window.setClientSize({k_screenSize.width * scale, k_screenSize.height * scale});
        const auto place = settle(display, window, [](const FRect&) { return true; });
        ASSERT_TRUE(place);
        const FPoint first = place->topLeft() + FPoint{100 * scale, 100 * scale};
        // The pause lets the last case's presses be long gone.
        shell.run(fmt::format("xdotool search --name '{}' windowactivate --sync sleep 0.6 mousemove {} {} click 1 "
                              "mousemove {} {} click 1",
                              k_title, first.x, first.y, first.x + apart * scale, first.y));
        std::vector<bool> presses;
        for (int look = 0; look < 15; ++look) {
            while (const auto event = window.pollEvent()) {
                if (event->kind == WindowEvent::k_pointerDown)
                    presses.push_back(event->doubleClick);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(presses, (std::vector<bool>{false, doubleClick}));
    }
}

TEST(SdlWindow, TellsATapAsOnePressThatLeavesAfterItAndNothingOfTheSideButtonsOrTheWheel)
{
    const VirtualDisplay display({1024, 768});
    SdlWindow window;
    ASSERT_TRUE(openSettled(display, window));
    const Uint32 id = SDL_GetWindowID(window.handle());

    // As SDL hands them over: a finger's own events beside the mouse's that it makes of the first finger down.
    const auto motion = [&](int x, int y, Uint32 which = 0) {
        return SDL_Event{.motion = {.type = SDL_MOUSEMOTION, .windowID = id, .which = which, .x = x, .y = y}};
    };
    const auto button = [&](Uint32 type, Uint8 code, int x, int y, Uint32 which = 0) {
        return SDL_Event{.button = {.type = type,
                                    .windowID = id,
                                    .which = which,
                                    .button = code,
                                    .state = Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED),
                                    .clicks = 1,
                                    .x = x,
                                    .y = y}};
    };
    const auto finger = [&](Uint32 type, SDL_FingerID number, float x, float y) {
        return SDL_Event{.tfinger = {.type = type, .fingerId = number, .x = x, .y = y, .windowID = id}};
    };
    const auto wheel = SDL_Event{.wheel = {.type = SDL_MOUSEWHEEL, .windowID = id, .y = 1}};
    constexpr Uint32 k_down = SDL_MOUSEBUTTONDOWN;
    constexpr Uint32 k_up = SDL_MOUSEBUTTONUP;
    constexpr Uint32 k_touch = SDL_TOUCH_MOUSEID;

    using Events = std::vector<SDL_Event>;
    using Seen = std::vector<std::string>;
    const std::tuple<std::string, Events, Seen> cases[] = {
        {"a tap",
         {finger(SDL_FINGERDOWN, 1, 0.5F, 0.5F), motion(400, 300, k_touch), button(k_down, 1, 400, 300, k_touch),
          finger(SDL_FINGERUP, 1, 0.5F, 0.5F), button(k_up, 1, 400, 300, k_touch)},
         {"move 400,300", "down 400,300", "up 400,300", "leave"}},
        {"a drag with a second finger down beside the first, which SDL makes no mouse of",
         {finger(SDL_FINGERDOWN, 1, 0.25F, 0.25F), motion(200, 150, k_touch), button(k_down, 1, 200, 150, k_touch),
          finger(SDL_FINGERDOWN, 2, 0.75F, 0.75F), finger(SDL_FINGERMOTION, 1, 0.3F, 0.25F), motion(240, 150, k_touch),
          finger(SDL_FINGERMOTION, 2, 0.7F, 0.7F), finger(SDL_FINGERUP, 2, 0.7F, 0.7F),
          finger(SDL_FINGERUP, 1, 0.3F, 0.25F), button(k_up, 1, 240, 150, k_touch)},
         {"move 200,150", "down 200,150", "move 240,150", "up 240,150", "leave"}},
        {"a tap while the mouse holds the same button",
         {motion(100, 100), button(k_down, 1, 100, 100), motion(300, 200, k_touch),
          button(k_down, 1, 300, 200, k_touch), button(k_up, 1, 300, 200, k_touch), motion(100, 100),
          button(k_up, 1, 100, 100)},
         {"move 100,100", "down 100,100", "move 300,200", "up 300,200", "leave", "move 100,100"}},
        {"the side buttons, the buttons beyond them and the wheel, during a press and without one",
         {motion(50, 60), button(k_down, 1, 50, 60), button(k_down, SDL_BUTTON_X1, 50, 60), wheel,
          button(k_up, SDL_BUTTON_X1, 50, 60), button(k_down, SDL_BUTTON_X2, 50, 60), button(k_down, 6, 50, 60),
          button(k_up, SDL_BUTTON_X2, 50, 60), button(k_up, 6, 50, 60), button(k_up, 1, 50, 60),
          button(k_down, SDL_BUTTON_X1, 50, 60), wheel, button(k_up, SDL_BUTTON_X1, 50, 60)},
         {"move 50,60", "down 50,60", "up 50,60"}},
    };
    for (const auto& [name, events, expected] : cases) {
        for (SDL_Event event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        Seen seen;
        while (const auto event = window.pollEvent()) {
            constexpr std::array k_kinds = {"move", "down", "up", "leave"};
            if (event->kind <= WindowEvent::k_pointerLeave)
                seen.push_back(
                    event->kind == WindowEvent::k_pointerLeave
                        ? "leave"
                        : fmt::format("{} {},{}", k_kinds.at(event->kind), event->position.x, event->position.y));
        }
        EXPECT_EQ(seen, expected) << name;
    }
}

TEST(SdlWindow, AWindowThatTooFewDescriptorsLeftCannotOpenSaysSo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "A sanitizer needs descriptors of its own to check the program, which the limit leaves it none of";
#endif
    const VirtualDisplay display({640, 480});
    // As under a limit of a handful of open files: the display is there, but cannot be reached.
    const auto openWithDescriptorsLeft = [](int left) {
        const int lowestFree = dup(0);
        close(lowestFree);
        const auto limit = static_cast<rlim_t>(lowestFree + left);
        const rlimit tight{limit, limit};
        setrlimit(RLIMIT_NOFILE, &tight);
        try {
            SdlWindow().open(k_title, k_screenSize, WindowStyle::k_fixed);
        } catch (const std::runtime_error& failure) {
            std::fputs(failure.what(), stderr);
        }
        std::exit(0);
    };
    for (const int left : {0, 1, 3})
        EXPECT_EXIT(openWithDescriptorsLeft(left), testing::ExitedWithCode(0),
                    fmt::format("The window could not be opened: too few file descriptors are left to reach the "
                                "display: [0-{}] of the [0-9]+ that the game may have open are free",
                                left));
}

TEST(SdlWindow, EndsOnATerminationSignalBeforeTheFirstLookAtItsEvents)
{
    // A window that was looked at and has gone leaves nothing behind that would hold the signal for the next.
    {
        SdlWindow window;
        EXPECT_FALSE(window.pollEvent());
    }
    // As while the start waits on a file: nothing looks at the events, so the signal must end the program itself.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EXIT(
            {
                const SdlWindow window;
                std::raise(signal);
                std::this_thread::sleep_for(std::chrono::seconds(10));
                std::exit(0);
            },
            testing::ExitedWithCode(128 + signal), "");
}

TEST(SdlWindow, GoesOnThroughAHangUpThatItWasStartedToIgnoreAndALogThatNobodyReads)
{
    // Started to outlive its terminal.
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            const SdlWindow window;
            std::raise(SIGHUP);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // A log whose reader has gone only loses the line.
    const auto writeToNobody = [] {
        std::array<int, 2> ends{};
        if (pipe(ends.data()) != 0 || close(ends[0]) != 0)
            return false;
        return write(ends[1], "x", 1) == -1 && errno == EPIPE;
    };
    EXPECT_EXIT(
        {
            const SdlWindow window;
            std::exit(writeToNobody() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SdlWindow, LeavesNoFilesOfItsCursorsInTheRuntimeFolderOfAWaylandDesktop)
{
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (!compositor || !runtimeFolder)
        GTEST_SKIP() << "No Wayland compositor is at hand to open the window on";
    const auto cursorFiles = [folder = std::filesystem::path(runtimeFolder)] {
        std::error_code failure;
        return std::ranges::count_if(std::filesystem::directory_iterator(folder, failure), [](const auto& entry) {
            return entry.path().filename().string().starts_with("sdl-shared-");
        });
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> previousDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "wayland", 1);
    const auto before = cursorFiles();
    {
        SdlWindow window;
        window.open(k_title, {320, 240}, WindowStyle::k_fixed);
        window.show();
        // As the pointer goes over a button and off it again, time after time.
        for (const std::uint32_t colour : {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF}) {
            const CursorImage image{{8, 8}, {1, 1}, std::vector<std::uint32_t>(64, colour)};
            window.setCursor(&image);
            window.setCursor(nullptr);
            while (window.pollEvent()) {
            }
        }
        EXPECT_EQ(cursorFiles(), before);
    }
    EXPECT_EQ(cursorFiles(), before);
    previousDriver ? setenv("SDL_VIDEODRIVER", previousDriver->c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
}
