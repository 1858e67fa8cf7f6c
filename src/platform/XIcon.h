#pragma once

#include <vector>

struct SDL_Window;

namespace platform {

/// Gives an X window its icon at every size, where SDL hands on only one: for each size its width and height, then its
/// pixels as 0xAARRGGBB, top row first. Nothing for a window that is not an X window.
void setXIcon(SDL_Window* window, const std::vector<unsigned long>& sizes);

} // namespace platform
