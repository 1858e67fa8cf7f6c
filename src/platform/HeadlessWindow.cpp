#include "platform/HeadlessWindow.h"

#include <algorithm>
#include <utility>

namespace platform {

void HeadlessWindow::send(const WindowEvent& event)
{
    const std::lock_guard lock(m_mutex);
    m_events.push_back(event);
}

bool HeadlessWindow::hasEvents()
{
    const std::lock_guard lock(m_mutex);
    return !m_events.empty();
}

bool HeadlessWindow::open(const std::string& title, FSize pictureSize, WindowStyle style)
{
    m_state.open = true;
    m_state.title = title;
    m_state.pictureSize = m_state.clientSize = pictureSize;
    m_state.style = WindowStyle::k_fixed;
    send({WindowEvent::k_activated});
    return setStyle(style);
}

std::optional<WindowEvent> HeadlessWindow::pollEvent()
{
    const std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return {};
    WindowEvent event = m_events.front();
    m_events.pop_front();

    switch (event.kind) {
    case WindowEvent::k_pointerMove:
    case WindowEvent::k_pointerDown:
    case WindowEvent::k_pointerUp:
        if (const auto& area = m_state.confinement; area && !area->isEmpty())
            event.position = {std::clamp(event.position.x, area->left, area->right - 1),
                              std::clamp(event.position.y, area->top, area->bottom - 1)};
        m_state.pointer = event.position;
        break;
    case WindowEvent::k_minimized: m_state.minimized = true; break;
    case WindowEvent::k_restored: m_state.minimized = false; break;
    default: break;
    }
    return event;
}

bool HeadlessWindow::setStyle(WindowStyle style)
{
    const bool fullScreen = style == WindowStyle::k_fullScreen;
    if (fullScreen && m_state.refuseFullScreen)
        return false;
    if (fullScreen) {
        if (!m_windowedSize)
            m_windowedSize = m_state.clientSize;
        m_state.clientSize = m_state.screenSize;
    } else if (m_windowedSize) {
        m_state.clientSize = *std::exchange(m_windowedSize, std::nullopt);
    }
    m_state.style = style;
    return true;
}

void HeadlessWindow::bringToFront()
{
    if (m_state.minimized)
        send({WindowEvent::k_restored});
    send({WindowEvent::k_activated});
}

void HeadlessWindow::setCursor(const CursorImage* image)
{
    m_state.cursor = image ? std::optional(*image) : std::nullopt;
    ++m_state.cursorsSet;
}

} // namespace platform
