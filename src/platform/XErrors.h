#pragma once

#include <memory>
#include <optional>
#include <string>

struct SDL_SysWMinfo;
struct SDL_Window;

namespace platform {

/// The window's place on its X display (`SDL_syswm.h` tells it); none for a window that is not an X window.
std::optional<SDL_SysWMinfo> x11Info(SDL_Window* window);

/// Has the X server fill the window with black, at once and wherever it is shown again, until the game's first frame
/// is in it; a window made without a background shows whatever lay under it until then. Once the game draws, the
/// window goes back to having none, so that a new size keeps the last frame until the next rather than flashing
/// black. Nothing for a window that is not an X window.
void fillWithBlack(SDL_Window* window, bool filled);

/// While one lives, an error that the X server sends back is noted, where Xlib's own handling would end the program
/// before the game could say why. A driver that cannot draw on the display may bring one on as the window and its
/// context are made. They nest, and are made and ended on one thread while no other is making X requests.
class XErrorsNoted {
public:
    XErrorsNoted();
    ~XErrorsNoted();
    XErrorsNoted(const XErrorsNoted&) = delete;
    XErrorsNoted& operator=(const XErrorsNoted&) = delete;

    /// Waits until the server has answered all that was asked of it on the display of the window, if it is an X
    /// window, so that none of its errors can come after this has ended.
    static void waitForAnswers(SDL_Window* window);
    /// What the server said of the first error since this began; empty when there was none.
    const std::string& first() const { return m_first; }

private:
    struct Before;
    std::unique_ptr<Before> m_before;
    std::string m_first;
};

/// While one lives, the errors that say that the window has gone, as when something destroys it under the game, are
/// noted where Xlib's own handling would end the program on the spot, before it could save. Others are handled as
/// before. One window at a time is watched; a window that is not an X window, none.
class XWindowLossNoted {
public:
    explicit XWindowLossNoted(SDL_Window* window);
    /// Waits for the server's answers first, so that an error about the window cannot come after this has ended.
    ~XWindowLossNoted();
    XWindowLossNoted(const XWindowLossNoted&) = delete;
    XWindowLossNoted& operator=(const XWindowLossNoted&) = delete;

    bool isLost() const;
    /// Whether the window watched, this one, has gone, once the display has answered all that was asked of it.
    static bool isWindowLost(SDL_Window* window);
    /// Whether it is lost and this is the first time of asking, so that the loss is told once.
    bool isNewlyLost();
    /// SDL hides a window that it destroys, and waits for the server to say that it has gone from the screen, which
    /// it never says of a window that is already gone. This says it in the server's place, when the window is lost.
    void tellUnmapped() const;

private:
    struct Before;
    std::unique_ptr<Before> m_before;
    bool m_told = false;
};

} // namespace platform
