#pragma once

#include "platform/Window.h"

#include <deque>
#include <mutex>

namespace platform {

/// A window that needs no display: events are whatever `send` was given, and its state can be looked at.
class HeadlessWindow final : public Window {
public:
    struct State {
        bool open = false;
        bool minimized = false;
        bool cursorShown = true;
        std::string title;
        WindowStyle style = WindowStyle::k_fixed;
        FSize clientSize = k_screenSize;
        FSize pictureSize = k_screenSize;
        FSize screenSize = k_screenSize; ///< Which full screen gives the client area.
        FPoint pointer;
        std::vector<IconImage> icon;
        std::optional<CursorImage> cursor;
        int cursorsSet = 0; ///< How often the cursor was set, changed or not.
        std::optional<FRect> confinement;
        bool refuseFullScreen = false; ///< For tests to set.
    };

    /// Queues an event, as the user would cause it. Any thread may send.
    void send(const WindowEvent& event);
    /// Whether events sent are still waiting for the game to look at the window.
    bool hasEvents();
    State& state() { return m_state; }

    bool open(const std::string& title, FSize pictureSize, WindowStyle style) override;
    void close() override { m_state.open = false; }
    bool isOpen() const override { return m_state.open; }
    std::optional<WindowEvent> pollEvent() override;
    bool setStyle(WindowStyle style) override;
    void setClientSize(FSize size) override { m_state.clientSize = size; }
    FSize clientSize() const override { return m_state.clientSize; }
    void setPictureSize(FSize size) override { m_state.pictureSize = size; }
    FSize pictureSize() const override { return m_state.pictureSize; }
    FSize screenSize() const override { return m_state.screenSize; }
    void show() override {}
    void bringToFront() override;
    void minimize() override { send({WindowEvent::k_minimized}); }
    bool isMinimized() const override { return m_state.minimized; }
    void setIcon(std::vector<IconImage> images) override { m_state.icon = std::move(images); }
    void setCursor(const CursorImage* image) override;
    void setCursorShown(bool shown) override { m_state.cursorShown = shown; }
    void confinePointer(std::optional<FRect> area) override { m_state.confinement = area; }
    FPoint pointerPosition() const override { return m_state.pointer; }

private:
    State m_state;
    /// The client size before the window covered the screen.
    std::optional<FSize> m_windowedSize;
    std::mutex m_mutex;
    std::deque<WindowEvent> m_events;
};

} // namespace platform
