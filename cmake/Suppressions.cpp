// What the sanitizers must overlook. Only other people's libraries may be named here, never our own code.

#include <dlfcn.h>

/// The desktop's message bus and fontconfig each keep some memory past the end of the program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}

/// The software OpenGL driver and the libraries behind librsvg are not instrumented, so ThreadSanitizer cannot see how
/// they keep their threads in step.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "called_from_lib:librsvg-2.so\ncalled_from_lib:libglib-2.0.so\ncalled_from_lib:libgobject-2.0.so\n"
           "called_from_lib:libgio-2.0.so\ncalled_from_lib:libpango-1.0.so\ncalled_from_lib:libpangoft2-1.0.so\n"
           "called_from_lib:libpangocairo-1.0.so\ncalled_from_lib:libfontconfig.so\ncalled_from_lib:libcairo.so\n"
           "called_from_lib:libpixman-1.so\ncalled_from_lib:libharfbuzz.so\ncalled_from_lib:libfreetype.so\n";
}

#ifdef __SANITIZE_ADDRESS__
namespace {

/// The software OpenGL driver is unloaded with a window's last context, and what it still holds then looks lost.
/// Kept loaded to the end, it is found again.
[[gnu::constructor]] void keepTheSoftwareDriverLoaded()
{
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
}

} // namespace
#endif
