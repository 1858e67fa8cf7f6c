#include "XRequests.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

int doNothing(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

void askTheServerAmiss(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XDestroyWindow(info.info.x11.display, 0x1fffffff);
}

bool handOverErrorsToANullHandler()
{
    return XSetErrorHandler(doNothing) == doNothing;
}
