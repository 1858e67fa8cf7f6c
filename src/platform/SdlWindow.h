#pragma once

#include "platform/Window.h"
#include "platform/XKeysHeldElsewhere.h"

#include <deque>
#include <map>
#include <memory>

struct SDL_Cursor;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace platform {

class XWindowLossNoted;

/// The real window, ready for an OpenGL context.
class SdlWindow final : public Window {
public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Null unless the window is open.
    SDL_Window* handle() const { return m_window; }

    bool open(const std::string& title, FSize pictureSize, WindowStyle style) override;
    void close() override;
    bool isOpen() const override { return m_window != nullptr; }
    std::optional<WindowEvent> pollEvent() override;
    bool setStyle(WindowStyle style) override;
    void setClientSize(FSize size) override;
    FSize clientSize() const override;
    void setPictureSize(FSize size) override { m_pictureSize = size; }
    FSize pictureSize() const override { return m_pictureSize; }
    FSize screenSize() const override;
    void show() override;
    void bringToFront() override;
    void minimize() override;
    bool isMinimized() const override { return m_minimized; }
    void setIcon(std::vector<IconImage> images) override;
    void setCursor(const CursorImage* image) override;
    void setCursorShown(bool shown) override;
    void confinePointer(std::optional<FRect> area) override;
    FPoint pointerPosition() const override;

private:
    std::optional<WindowEvent> translate(const SDL_Event& event);
    std::optional<WindowEvent> translateWindowEvent(const SDL_WindowEvent& event);
    std::optional<WindowEvent> translateKey(const SDL_KeyboardEvent& event);
    std::optional<WindowEvent> translateText(const char* text);
    std::optional<WindowEvent> translateMotion(const SDL_MouseMotionEvent& event);
    std::optional<WindowEvent> translateButton(const SDL_MouseButtonEvent& event);
    std::optional<WindowEvent> noteFocus(bool focused);
    std::optional<WindowEvent> noteMinimized(bool minimized);
    std::optional<WindowEvent> takePending();
    /// Opens the window in full screen, over its screen. False when the system would not.
    bool openCoveringScreen(const std::string& title);
    /// Moves the window over its screen, remembering the size and place that it had before it first did, from a window
    /// or from full screen; and puts it back.
    void coverScreen(bool wasInWindow);
    void uncoverScreen();
    /// Makes a window that its screen cannot show whole smaller, keeping the picture's shape.
    void fitScreen();
    /// Puts the window in the middle of the monitor, where the display parts its screen into several.
    void centerOnMonitor(const std::optional<FRect>& monitor);
    bool hasFrame() const;
    /// Gives the window its icon, if it has one.
    void applyIcon();
    /// How many times over the window shows the cursor's pixels: the whole times that it scales the picture, at least
    /// once.
    int cursorScale() const;
    /// Gives SDL the game's cursor at that scale, or the system's arrow.
    void applyCursor();
    /// Has SDL tell a double click by a distance in the picture's pixels, however large the window shows them.
    void scaleDoubleClickDistance();

    SDL_Window* m_window = nullptr;
    /// A window destroyed under the game is told as a request to close it, once, so that the game saves as it ends.
    std::unique_ptr<XWindowLossNoted> m_loss;
    std::vector<IconImage> m_icon;
    SDL_Cursor* m_cursor = nullptr;
    /// The game's cursor as it was given, and the scale at which SDL has it.
    std::optional<CursorImage> m_cursorImage;
    int m_cursorScale = 1;
    /// As SDL has it, in the window's pixels.
    int m_doubleClickDistance = 0;
    FSize m_pictureSize = k_screenSize;
    std::optional<FRect> m_confinement;
    bool m_minimized = false;
    /// The window's size before it covered its screen, and where it was, unless it opened covering it.
    std::optional<FSize> m_windowedSize;
    std::optional<FPoint> m_windowedPosition;
    /// Whether its window manager took the screen for it, and so puts it back in a window itself.
    bool m_coveredByManager = false;
    /// Whether the window is to be fitted again once its frame is known.
    bool m_fitWithFrame = false;

    /// A character arrives apart from the press that typed it, and not at all with the release.
    int m_lastPressed = 0;
    bool m_lastPressRepeated = false;
    bool m_lastPressHeldElsewhere = false;
    std::map<int, KeyCode> m_heldKeys;
    XKeysHeldElsewhere m_keysHeldElsewhere;
    /// Events to tell before the system's next: the rest of the characters of a text that came in one piece, and
    /// what a lost focus let go.
    std::deque<WindowEvent> m_pending;
    /// The buttons whose press the game has been told and not yet their release, as SDL's masks; and those of which
    /// SDL will give only the release.
    std::uint32_t m_heldButtons = 0;
    std::uint32_t m_swallowedPresses = 0;
    FPoint m_lastPointer;
};

/// Starts SDL's video side. False when there is no display that a person could see.
bool startVideo();

} // namespace platform
