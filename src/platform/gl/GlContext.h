#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {

class Window;

/// An OpenGL 3.3 core context, current on the thread that made it for as long as it lives; or one that shares the
/// objects of such a context, current nowhere but between `makeCurrent` and `release`.
class GlContext {
public:
    virtual ~GlContext() = default;

    /// Whether framebuffer 0 is a window.
    virtual bool hasWindow() const = 0;
    virtual void swapBuffers() = 0;
    /// Whether the window has been destroyed under it, as the display has said by now.
    virtual bool hasLostWindow() const { return false; }

    /// A context that shares this one's objects, for other threads. Null when there is none to be had.
    virtual std::unique_ptr<GlContext> makeSharing() = 0;
    /// Of a sharing context, on one thread at a time. False when it cannot be made current.
    virtual bool makeCurrent() = 0;
    virtual void release() = 0;
};

/// Whether contexts are made with the driver's own checks, which tell the device of every fault and doubt that the
/// driver finds in its calls: set by VALUVIO_GL_DEBUG, for tests and developers, since the checks slow the driver.
inline bool wantsDebugContext()
{
    const char* value = std::getenv("VALUVIO_GL_DEBUG");
    return value && *value && std::string_view(value) != "0";
}

/// These throw std::runtime_error when there is no such context to be had.
std::unique_ptr<GlContext> makeWindowContext(Window& window);
std::unique_ptr<GlContext> makeSurfacelessContext();

} // namespace platform
