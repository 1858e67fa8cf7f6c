#pragma once

#include "platform/Geometry.h"
#include "platform/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WindowEvent {
    enum Kind {
        k_pointerMove,
        k_pointerDown,
        k_pointerUp,
        k_pointerLeave,
        k_keyPress,
        k_keyRepeat,
        k_keyRelease,
        k_activated,
        k_deactivated,
        k_minimized,
        k_restored,
        k_resized,
        k_closeRequested,
    };

    Kind kind;
    FPoint position; ///< In the picture's coordinates, not the window's.
    PointerButton button = PointerButton::k_left;
    KeyCode key = 0;
    bool doubleClick = false; ///< A press that comes soon after the one before it, and near it.
};

struct CursorImage {
    FSize size;
    FPoint hotspot;
    std::vector<std::uint32_t> pixels; ///< 0xAARRGGBB, top row first.
};

/// One size of the window's icon, which the system shows beside its title and in its lists of windows.
struct IconImage {
    FSize size;
    std::vector<std::uint32_t> pixels; ///< 0xAARRGGBB, top row first.
};

/// The largest size of the picture's shape that fits within the room.
FSize fitWithin(FSize picture, FSize room);

/// Full screen takes the desktop's size; the display's own mode is never changed.
enum class WindowStyle { k_fixed, k_resizable, k_fullScreen };

/// The game's one window, and the mouse and keyboard that come with it. It shows a picture of a fixed size,
/// scaled to fit without distortion. Only the main thread may use it.
class Window {
public:
    virtual ~Window() = default;

    /// Opens the window at the picture's size, in that style if the system grants it. False when it refused the style:
    /// the window is then fixed. Throws std::runtime_error, naming the cause, when there is no window.
    virtual bool open(const std::string& title, FSize pictureSize, WindowStyle style) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /// The next event, if one is waiting. Termination signals arrive as close requests, even with no window open.
    virtual std::optional<WindowEvent> pollEvent() = 0;

    /// False when the system refused; the window is then as it was.
    virtual bool setStyle(WindowStyle style) = 0;
    virtual void setClientSize(FSize size) = 0;
    virtual FSize clientSize() const = 0;
    virtual void setPictureSize(FSize size) = 0;
    virtual FSize pictureSize() const = 0;
    /// The size of the screen that the window is on, which a full-screen window covers.
    virtual FSize screenSize() const = 0;

    virtual void show() = 0;
    virtual void bringToFront() = 0;
    virtual void minimize() = 0;
    virtual bool isMinimized() const = 0;

    /// The icon at each of its sizes, for the system to choose among. It stays for the windows opened later.
    virtual void setIcon(std::vector<IconImage> images) = 0;

    /// Null selects the system's arrow.
    virtual void setCursor(const CursorImage* image) = 0;
    virtual void setCursorShown(bool shown) = 0;
    /// Keeps the pointer inside a rectangle of the picture, or sets it free.
    virtual void confinePointer(std::optional<FRect> area) = 0;
    virtual FPoint pointerPosition() const = 0;

    /// The part of the client area that shows the picture.
    FRect viewport() const;
    FPoint toPicture(FPoint clientPoint) const;
    FRect toClient(const FRect& pictureArea) const;
};

} // namespace platform
