#include "framework/ui/FInputModule.h"

#include "framework/core/FContext.h"
#include "framework/media/FCursor.h"

#include <utility>

using platform::WindowEvent;

namespace {

constexpr int k_mouse = 0;

void dispatch(const WindowEvent& event, FInputListener& listener)
{
    switch (event.kind) {
    case WindowEvent::k_pointerMove: return listener.onPointerMove(k_mouse, event.position);
    case WindowEvent::k_pointerDown:
        return listener.onPointerDown(k_mouse, event.button, event.position, event.doubleClick);
    case WindowEvent::k_pointerUp: return listener.onPointerUp(k_mouse, event.button, event.position);
    case WindowEvent::k_pointerLeave: return listener.onPointerLeave(k_mouse);
    case WindowEvent::k_keyPress: return listener.onKeyDown(event.key);
    case WindowEvent::k_keyRepeat: return listener.onKeyRepeat(event.key);
    case WindowEvent::k_keyRelease: return listener.onKeyUp(event.key);
    case WindowEvent::k_activated: return listener.onActivate(true);
    case WindowEvent::k_deactivated: return listener.onActivate(false);
    case WindowEvent::k_minimized: return listener.onSuspend();
    case WindowEvent::k_restored: return listener.onResume();
    case WindowEvent::k_closeRequested: return listener.onClose();
    case WindowEvent::k_resized: return;
    }
}

/// What the player does with the pointer and the keys, as against what befalls the window.
bool isPlayersInput(WindowEvent::Kind kind)
{
    return kind <= WindowEvent::k_keyRelease;
}

} // namespace

FInputModule::FInputModule()
{
    provide(*this);
}

void FInputModule::startHook()
{
    service<FProcessModule>().addListener(*this, *this);
}

void FInputModule::setCursor(int pointer, FHandle<const FCursor> cursor)
{
    const std::lock_guard lock(m_mutex);
    if (pointer != k_mouse || cursor == m_cursor)
        return;
    m_cursor = std::move(cursor);
    m_cursorChanged = true;
}

void FInputModule::setCursorShown(int pointer, bool shown)
{
    const std::lock_guard lock(m_mutex);
    if (pointer != k_mouse)
        return;
    m_cursorShown = shown;
    m_cursorChanged = true;
}

void FInputModule::refreshPointer()
{
    m_refreshWanted = true;
}

void FInputModule::pointerFeedback(int /*pointer*/, int /*value*/) {}

void FInputModule::onWindowEvent(const WindowEvent& event)
{
    if (event.kind == WindowEvent::k_pointerMove || event.kind == WindowEvent::k_pointerLeave)
        m_pointerInside = event.kind == WindowEvent::k_pointerMove;

    if (auto* listener = findService<FInputListener>()) {
        dispatch(event, *listener);
        m_inputSinceFrame = m_inputSinceFrame || isPlayersInput(event.kind);
    } else if (event.kind == WindowEvent::k_closeRequested)
        service<FProcessModule>().quit();
}

void FInputModule::onFrameDue()
{
    // What the player did just before a frame shows in that frame, not in the one after.
    if (auto* listener = findService<FInputListener>(); listener && std::exchange(m_inputSinceFrame, false))
        listener->awaitHandled();
}

void FInputModule::onEventsPumped(int)
{
    platform::Window& window = context().window();
    if (m_refreshWanted.exchange(false) && m_pointerInside)
        onWindowEvent({WindowEvent::k_pointerMove, window.pointerPosition()});
    // A frame can have slid a panel in under a pointer that rests, or shown a page there: what it now points at
    // must light, with its cursor, as it takes the click.
    if (std::exchange(m_frameDrawn, false) && m_pointerInside) {
        if (auto* listener = findService<FInputListener>())
            listener->onPointerStill(k_mouse, window.pointerPosition());
    }

    const std::lock_guard lock(m_mutex);
    if (std::exchange(m_cursorChanged, false)) {
        if (m_cursor)
            m_cursor->apply(window);
        else
            window.setCursor(nullptr);
        window.setCursorShown(m_cursorShown);
    }
}
