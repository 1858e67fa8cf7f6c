#include "platform/XMonitors.h"

#include "platform/XErrors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform {

std::optional<FRect> xMonitorOf(SDL_Window* window)
{
    const auto info = x11Info(window);
    if (!info)
        return std::nullopt;
    Display* display = info->info.x11.display;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitors came with the extension's version 1.5.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105)
        return std::nullopt;
    // Where X has the window, which SDL does not tell of one in full screen.
    XWindowAttributes attributes;
    ::Window child = 0;
    FPoint corner;
    if (!XGetWindowAttributes(display, info->info.x11.window, &attributes) ||
        !XTranslateCoordinates(display, info->info.x11.window, DefaultRootWindow(display), 0, 0, &corner.x, &corner.y,
                               &child))
        return std::nullopt;
    const FPoint middle = FRect::at(corner, {attributes.width, attributes.height}).center();
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors)
        return std::nullopt;
    std::optional<FRect> found;
    for (int index = 0; index < count; ++index) {
        const XRRMonitorInfo& monitor = monitors[index];
        const FRect place = FRect::at({monitor.x, monitor.y}, {monitor.width, monitor.height});
        const auto room = [](const FRect& rect) { return static_cast<long>(rect.width()) * rect.height(); };
        if (place.contains(middle) && (!found || room(place) < room(*found)))
            found = place;
    }
    XRRFreeMonitors(monitors);
    return found;
}

std::optional<FPoint> xFrameCornerOf(SDL_Window* window)
{
    const auto info = x11Info(window);
    if (!info)
        return std::nullopt;
    Display* display = info->info.x11.display;
    // A window manager that frames the window makes it a child of its frame, which may itself lie in another of its
    // windows; the outermost is the one on the screen.
    ::Window outermost = info->info.x11.window;
    for (;;) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, outermost, &root, &parent, &children, &count))
            return std::nullopt;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        outermost = parent;
    }
    XWindowAttributes attributes;
    if (outermost == info->info.x11.window || !XGetWindowAttributes(display, outermost, &attributes))
        return std::nullopt;
    return FPoint{attributes.x, attributes.y};
}

} // namespace platform
