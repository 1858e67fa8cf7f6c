#include "platform/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

std::string* noting = nullptr;

int note(Display* display, XErrorEvent* error)
{
    if (noting && noting->empty()) {
        char said[256] = {};
        XGetErrorText(display, error->error_code, said, sizeof said);
        *noting = said;
        if (noting->empty())
            *noting = "error " + std::to_string(error->error_code);
        *noting += " (request " + std::to_string(error->request_code) + "." + std::to_string(error->minor_code) + ")";
    }
    return 0;
}

} // namespace

struct XErrorsNoted::Before {
    XErrorHandler handler;
    std::string* noting;
};

XErrorsNoted::XErrorsNoted() : m_before(std::make_unique<Before>(XSetErrorHandler(note), noting))
{
    noting = &m_first;
}

XErrorsNoted::~XErrorsNoted()
{
    noting = m_before->noting;
    XSetErrorHandler(m_before->handler);
}

void XErrorsNoted::waitForAnswers(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
}

} // namespace platform
