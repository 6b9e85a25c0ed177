/*
 * Prepares the environment for the software GL driver and creates hidden test devices, with extra
 * leak-report handling in address-sanitizer builds. Both overloads end in the one taking full
 * options, which sets the variables and pins the libraries before the device is made.
 */
#include "GlTestSupport.h"

#include <cstdlib>

namespace edo::test {
std::unique_ptr<engine::GraphicsDevice> CreateTestDevice(int width, int height,
                                                         engine::GraphicsDevice::Api api,
                                                         std::string& error) {
    engine::GraphicsDevice::Options o;
    o.api = api;
    return CreateTestDevice(width, height, o, error);
}

std::unique_ptr<engine::GraphicsDevice> CreateTestDevice(
    int width, int height, const engine::GraphicsDevice::Options& options, std::string& error) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    // The final 0 keeps a video driver already chosen in the environment, while the GL version
    // above is always overwritten.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepGlDriverLoaded();
    return engine::GraphicsDevice::CreateHidden(width, height, options, error);
}
}  // namespace edo::test

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>

#include <initializer_list>

// LeakSanitizer calls this hook by name and ignores leaks whose stack matches one of the patterns.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libglapi.so\n"
           "leak:libLLVM\nleak:libgbm.so\nleak:libEGL.so\nleak:libGLESv2.so\nleak:libGL.so\n"
           "leak:libGLdispatch.so\n";
}

namespace edo::test {
void KeepGlDriverLoaded() {
    // RTLD_NODELETE keeps a library mapped even after its last dlclose. The result is not checked,
    // so a library that is absent is simply skipped.
    for (const char* lib : {"libGLdispatch.so.0", "libglapi.so.0", "libEGL.so.1", "libGLESv2.so.2",
                            "libEGL_mesa.so.0", "libgbm.so.1", "libLLVM-15.so.1",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}
}  // namespace edo::test
#else
namespace edo::test {
void KeepGlDriverLoaded() {}
}  // namespace edo::test
#endif
