#pragma once

#include <memory>

namespace platform {

class Window;

/// An OpenGL 3.3 core context, current on the thread that made it for as long as it lives.
class GlContext {
public:
    virtual ~GlContext() = default;

    /// Whether framebuffer 0 is a window.
    virtual bool hasWindow() const = 0;
    virtual void swapBuffers() = 0;
};

/// These throw std::runtime_error when there is no such context to be had.
std::unique_ptr<GlContext> makeWindowContext(Window& window);
std::unique_ptr<GlContext> makeSurfacelessContext();

} // namespace platform
