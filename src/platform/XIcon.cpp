#include "platform/XIcon.h"

#include "platform/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

void setXIcon(SDL_Window* window, const std::vector<unsigned long>& sizes)
{
    const std::optional<SDL_SysWMinfo> info = x11Info(window);
    if (!info || sizes.empty())
        return;
    // A property of 32-bit items is given to Xlib in longs, whatever their size. It is there once this returns.
    Display* display = info->info.x11.display;
    XChangeProperty(display, info->info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(sizes.data()),
                    static_cast<int>(sizes.size()));
    XSync(display, False);
}

} // namespace platform
