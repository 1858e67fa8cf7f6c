#include "platform/gl/GlContext.h"

#include <epoxy/egl.h>
#include <fmt/core.h>

#include <stdexcept>
#include <vector>

namespace platform {
namespace {

void require(bool succeeded, const char* what)
{
    if (!succeeded)
        throw std::runtime_error(fmt::format("{} (EGL error {:#x})", what, eglGetError()));
}

/// Never terminated: starting the driver takes longer than most tests do.
EGLDisplay surfacelessDisplay()
{
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        throw std::runtime_error("No surfaceless EGL platform");
    const EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    require(eglInitialize(display, nullptr, nullptr), "No EGL display");
    return display;
}

class GlSurfacelessContext final : public GlContext {
public:
    /// Current from now on; or, when it shares the objects of another, current nowhere.
    explicit GlSurfacelessContext(EGLContext shared = EGL_NO_CONTEXT)
    {
        std::vector<EGLint> attributes = {EGL_CONTEXT_MAJOR_VERSION,       3,
                                          EGL_CONTEXT_MINOR_VERSION,       3,
                                          EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT};
        // By the flag of the extension: a display of EGL 1.4, as one software driver gives, refuses the attribute of
        // 1.5 that says the same.
        if (wantsDebugContext())
            attributes.insert(attributes.end(), {EGL_CONTEXT_FLAGS_KHR, EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR});
        attributes.push_back(EGL_NONE);
        require(eglBindAPI(EGL_OPENGL_API), "No OpenGL");
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, shared, attributes.data());
        require(m_context != EGL_NO_CONTEXT, "No OpenGL 3.3 context");
        require(shared != EGL_NO_CONTEXT || makeCurrent(), "The context cannot be used");
    }

    ~GlSurfacelessContext() override
    {
        if (eglGetCurrentContext() == m_context)
            release();
        eglDestroyContext(m_display, m_context);
    }

    bool hasWindow() const override { return false; }
    /// Waits for the frame, so that work does not pile up.
    void swapBuffers() override { glFinish(); }

    std::unique_ptr<GlContext> makeSharing() override
    {
        try {
            return std::make_unique<GlSurfacelessContext>(m_context);
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }
    bool makeCurrent() override
    {
        // The API is chosen for each thread.
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    }
    void release() override { eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

private:
    EGLDisplay m_display = surfacelessDisplay();
    EGLContext m_context = EGL_NO_CONTEXT;
};

} // namespace

std::unique_ptr<GlContext> makeSurfacelessContext()
{
    return std::make_unique<GlSurfacelessContext>();
}

} // namespace platform
