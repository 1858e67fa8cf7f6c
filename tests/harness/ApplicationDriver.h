#pragma once

#include "framework/core/FContext.h"
#include "framework/media/image/Bitmap.h"

#include <functional>

class FScreen;
class FWidget;

namespace platform {
class HeadlessWindow;
}

/// Plays the part of the player and of time for a whole application in a stepped context on the headless platform.
/// Input goes in by the window, as a real player's does. Each action ends with a frame, so its effects can be seen.
/// It needs no test framework: what goes wrong is thrown.
///
/// With real threads it works too, though not the same way twice; the caller must then hold the scene lock.
///
/// Pictures are black unless the platform's device is `platform::makeOffscreenDevice()`.
class ApplicationDriver {
public:
    static constexpr int k_frameMs = 16;

    explicit ApplicationDriver(FContext& context);

    /// Moves the clock on by a frame's time and steps every module.
    void frame(int count = 1);
    void advance(int milliseconds) { frame((milliseconds + k_frameMs - 1) / k_frameMs); }
    /// One frame that took that long, as when the machine has stalled.
    void stall(std::int64_t milliseconds);
    /// False if the condition has not come true within that much of the game's time.
    bool runUntil(const std::function<bool()>& condition, int timeoutMs = 10'000);

    /// Runs a call as a job of the application thread, as game code runs, and waits for its queued changes.
    void run(const std::function<void()>& call);
    /// Runs until that screen is on display and takes input.
    FScreen& waitForScreen(int id, int timeoutMs = 10'000);

    void movePointer(FPoint position);
    void press(FPoint position, PointerButton button = PointerButton::k_left);
    void release(FPoint position, PointerButton button = PointerButton::k_left);
    void click(FPoint position, PointerButton button = PointerButton::k_left);
    /// Fails when no part of the widget can be reached.
    void click(const FWidget& widget);
    /// With one move in each frame.
    void drag(FPoint from, FPoint to, int frames = 4);
    void pressKey(KeyCode key);
    void type(std::wstring_view text);
    void send(const platform::WindowEvent& event);

    /// The innermost widget of the current screen that the pointer would meet there.
    FWidget* widgetAt(FPoint position) const;
    /// A point at which the pointer meets the widget or something in it; none if it is hidden or covered.
    std::optional<FPoint> findPointOn(const FWidget& widget) const;
    /// The classes of the widget and of the containers around it, outermost first, and where it is.
    static std::string nameOf(const FWidget& widget);

    /// The frame last drawn.
    Bitmap picture() const;
    void savePng(const std::string& path) const;

private:
    void step();

    FContext& m_context;
    platform::ManualClock& m_clock;
    platform::HeadlessWindow& m_window;
};
