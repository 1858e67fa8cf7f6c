#include "platform/SdlWindow.h"
#include "platform/XErrors.h"
#include "platform/gl/GlContext.h"

#include <SDL.h>

#include <stdexcept>
#include <utility>

namespace platform {
namespace {

class GlWindowContext final : public GlContext {
public:
    explicit GlWindowContext(SDL_Window* window) : m_window(window)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, wantsDebugContext() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
        const XErrorsNoted xErrors;
        m_context = SDL_GL_CreateContext(window);
        if (!m_context)
            throw std::runtime_error(SDL_GetError());
        // Where the driver cannot wait for the display, the main loop's own pace has to do.
        SDL_GL_SetSwapInterval(1);
        XErrorsNoted::waitForAnswers(window);
        if (!xErrors.first().empty()) {
            SDL_GL_DeleteContext(m_context);
            throw std::runtime_error(xErrors.first());
        }
    }
    GlWindowContext(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}
    ~GlWindowContext() override { SDL_GL_DeleteContext(m_context); }

    bool hasWindow() const override { return true; }
    void swapBuffers() override
    {
        SDL_GL_SwapWindow(m_window);
        if (!std::exchange(m_drawn, true))
            fillWithBlack(m_window, false);
    }
    bool hasLostWindow() const override { return XWindowLossNoted::isWindowLost(m_window); }

    std::unique_ptr<GlContext> makeSharing() override
    {
        // A context is current once it is made, so this one is made current again.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        SDL_GLContext sharing = SDL_GL_CreateContext(m_window);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        SDL_GL_MakeCurrent(m_window, m_context);
        return sharing ? std::make_unique<GlWindowContext>(m_window, sharing) : nullptr;
    }
    /// A sharing context is made current with the window that the other draws into, though it never draws.
    bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void release() override
    {
        SDL_GL_MakeCurrent(m_window, nullptr);
        // SDL notes what a thread has made current in storage of that thread, which it frees by itself only for threads
        // that it started; the threads that make textures are the pool's.
        SDL_TLSCleanup();
    }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context = nullptr;
    bool m_drawn = false;
};

} // namespace

std::unique_ptr<GlContext> makeWindowContext(Window& window)
{
    return std::make_unique<GlWindowContext>(dynamic_cast<SdlWindow&>(window).handle());
}

} // namespace platform
