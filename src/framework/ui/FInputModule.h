#pragma once

#include "framework/core/FProcessModule.h"
#include "framework/ui/FPointerEvent.h"

#include <mutex>

class FCursor;

/// What the user does, told on the main thread. The application provides this as a service.
class FInputListener {
public:
    virtual void onPointerMove(int pointer, FPoint position) = 0;
    /// After a frame, for a pointer that is in the window: where it still is.
    virtual void onPointerStill(int pointer, FPoint position) = 0;
    /// A double click is told as two presses, the second marked.
    virtual void onPointerDown(int pointer, PointerButton button, FPoint position, bool doubleClick) = 0;
    virtual void onPointerUp(int pointer, PointerButton button, FPoint position) = 0;
    virtual void onPointerLeave(int pointer) = 0;

    virtual void onKeyDown(KeyCode key) = 0;
    virtual void onKeyRepeat(KeyCode key) = 0;
    virtual void onKeyUp(KeyCode key) = 0;

    virtual void onActivate(bool active) = 0;
    /// The window was minimised, or is back.
    virtual void onSuspend() = 0;
    virtual void onResume() = 0;
    /// The user wants to leave; it is for the listener to end the program.
    virtual void onClose() = 0;

    /// Before a frame, when the player has done something since the last: a listener that handles it on another thread
    /// returns once it has, or has waited a short while, so that the frame shows what came of it.
    virtual void awaitHandled() {}

protected:
    ~FInputListener() = default;
};

/// Hands the window's events to the FInputListener, and shows the mouse cursor. Any thread may call it.
class FInputModule final : public FModule, private FMainLoopListener {
public:
    FInputModule();

    /// An empty handle selects the system's arrow. Only the mouse has a cursor; other pointers are ignored.
    void setCursor(int pointer, FHandle<const FCursor> cursor);
    void setCursorShown(int pointer, bool shown);
    /// Reports the pointer's position again, so that a widget that has appeared under it is hovered.
    void refreshPointer();
    /// Asks a pointing device that can rumble to answer a hover with the strength given. The mouse cannot, so this
    /// does nothing on this platform.
    void pointerFeedback(int pointer, int value);

private:
    void startHook() override;
    void onWindowEvent(const platform::WindowEvent& event) override;
    void onFrameDue() override;
    void onPaint() override { m_frameDrawn = true; }
    void onEventsPumped(int elapsedMs) override;

    std::mutex m_mutex;
    FHandle<const FCursor> m_cursor;
    bool m_cursorShown = true;
    bool m_cursorChanged = false;
    std::atomic<bool> m_refreshWanted = false;
    bool m_pointerInside = false;
    bool m_frameDrawn = false;
    bool m_inputSinceFrame = false;
};
