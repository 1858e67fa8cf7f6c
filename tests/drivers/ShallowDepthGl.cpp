// Stands in for the system's GL library as a display whose visuals have depth buffers of 16 bits at most, as an older
// adapter's have at 16-bit colour: the visuals with deeper ones are left out of every choice. SDL loads it in the
// system's library's place, which does all the rest.

#include <GL/glx.h>
#include <dlfcn.h>

#include <string_view>

namespace {

constexpr int k_deepest = 16;

template <typename Function>
Function* systems(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" GLXFBConfig* glXChooseFBConfig(Display* display, int screen, const int* attributes, int* count)
{
    GLXFBConfig* const configs =
        systems<decltype(glXChooseFBConfig)>("glXChooseFBConfig")(display, screen, attributes, count);
    if (!configs)
        return nullptr;
    int kept = 0;
    for (int i = 0; i < *count; ++i) {
        int depth = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
        if (depth <= k_deepest)
            configs[kept++] = configs[i];
    }
    *count = kept;
    if (kept > 0)
        return configs;
    XFree(configs);
    return nullptr;
}

extern "C" XVisualInfo* glXChooseVisual(Display* display, int screen, int* attributes)
{
    XVisualInfo* const visual = systems<decltype(glXChooseVisual)>("glXChooseVisual")(display, screen, attributes);
    int depth = 0;
    if (!visual || (glXGetConfig(display, visual, GLX_DEPTH_SIZE, &depth) == 0 && depth <= k_deepest))
        return visual;
    XFree(visual);
    return nullptr;
}

// SDL looks the choosers up by name as well.
extern "C" __GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name)
{
    const std::string_view wanted = reinterpret_cast<const char*>(name);
    if (wanted == "glXChooseFBConfig")
        return reinterpret_cast<__GLXextFuncPtr>(&glXChooseFBConfig);
    if (wanted == "glXChooseVisual")
        return reinterpret_cast<__GLXextFuncPtr>(&glXChooseVisual);
    return systems<decltype(glXGetProcAddressARB)>("glXGetProcAddressARB")(name);
}

extern "C" __GLXextFuncPtr glXGetProcAddress(const GLubyte* name)
{
    return glXGetProcAddressARB(name);
}
