#pragma once

#include "platform/Geometry.h"

#include <optional>

struct SDL_Window;

namespace platform {

/// The monitor that a window manager would fill with the window, where the X display parts a screen that SDL takes
/// for one into several, as a desk of two monitors on one output does: the smallest of those that hold the window's
/// middle as X has it. None for a window that is not an X window, or where the display names no monitor there.
std::optional<FRect> xMonitorOf(SDL_Window* window);

/// Where the top left corner of the frame is that a window manager has put the window in, as X has it now rather than
/// as far as the window manager's events have been handled. None for a window in no frame, as with no window manager,
/// or for one that is not an X window.
std::optional<FPoint> xFrameCornerOf(SDL_Window* window);

} // namespace platform
