#include "platform/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <optional>
#include <utility>

namespace platform {
namespace {

std::string* noting = nullptr;

std::atomic<::Window> watchedWindow = 0;
std::atomic<bool> watchedWindowLost = false;
/// The first of OpenGL's own error codes on the display; none when it has none.
std::atomic<int> firstGlError = -1;
XErrorHandler beforeWatching = nullptr;

/// OpenGL's codes for a drawable and for a window that are not there.
constexpr int k_glBadDrawable = 2;
constexpr int k_glBadWindow = 12;

int noteLoss(Display* display, XErrorEvent* error)
{
    const int code = error->error_code;
    const int glCode = firstGlError < 0 ? -1 : code - firstGlError;
    const bool isGone =
        code == BadWindow || code == BadDrawable || glCode == k_glBadDrawable || glCode == k_glBadWindow;
    // Once the window has gone, what SDL then asks of it and of its frame fails too, not always naming it.
    if (isGone && (watchedWindowLost || (error->resourceid != 0 && error->resourceid == watchedWindow))) {
        watchedWindowLost = true;
        return 0;
    }
    return beforeWatching ? beforeWatching(display, error) : 0;
}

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

std::optional<SDL_SysWMinfo> x11Info(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return info;
}

void fillWithBlack(SDL_Window* window, bool filled)
{
    const auto info = x11Info(window);
    if (!info)
        return;
    Display* display = info->info.x11.display;
    const ::Window xWindow = info->info.x11.window;
    if (filled) {
        XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
        XClearWindow(display, xWindow);
    } else {
        XSetWindowBackgroundPixmap(display, xWindow, None);
    }
    XFlush(display);
}

XErrorsNoted::XErrorsNoted() : m_before(std::make_unique<Before>(XSetErrorHandler(note), noting))
{
    noting = &m_first;
}

XErrorsNoted::~XErrorsNoted()
{
    noting = m_before->noting;
    XSetErrorHandler(m_before->handler);
}

struct XWindowLossNoted::Before {
    Display* display;
};

XWindowLossNoted::XWindowLossNoted(SDL_Window* window)
{
    const auto info = x11Info(window);
    if (!info)
        return;
    Display* display = info->info.x11.display;
    watchedWindowLost = false;
    watchedWindow = info->info.x11.window;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    firstGlError = XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) ? firstError : -1;
    beforeWatching = XSetErrorHandler(noteLoss);
    m_before = std::make_unique<Before>(display);
}

XWindowLossNoted::~XWindowLossNoted()
{
    if (!m_before)
        return;
    XSync(m_before->display, False);
    XSetErrorHandler(beforeWatching);
    watchedWindow = 0;
    watchedWindowLost = false;
}

bool XWindowLossNoted::isLost() const
{
    return m_before && watchedWindowLost;
}

bool XWindowLossNoted::isNewlyLost()
{
    return isLost() && !std::exchange(m_told, true);
}

bool XWindowLossNoted::isWindowLost(SDL_Window* window)
{
    const auto info = x11Info(window);
    if (!info || watchedWindow != info->info.x11.window)
        return false;
    XSync(info->info.x11.display, False);
    return watchedWindowLost;
}

void XWindowLossNoted::tellUnmapped() const
{
    if (!isLost())
        return;
    XEvent event{};
    event.xunmap = {.type = UnmapNotify,
                    .serial = 0,
                    .send_event = True,
                    .display = m_before->display,
                    .event = watchedWindow,
                    .window = watchedWindow,
                    .from_configure = False};
    XPutBackEvent(m_before->display, &event);
}

void XErrorsNoted::waitForAnswers(SDL_Window* window)
{
    if (const auto info = x11Info(window))
        XSync(info->info.x11.display, False);
}

} // namespace platform
