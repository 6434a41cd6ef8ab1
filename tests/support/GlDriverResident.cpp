// Linked into the test programs that draw with OpenGL: keeps Mesa's software GL driver loaded for
// the whole process. The driver keeps a few allocations until the process ends; unloaded when
// SDL's video shuts down, it would take the only references to them along, and LeakSanitizer
// would report them as leaks of the test. Where the driver is elsewhere or absent, nothing happens.
#include <initializer_list>

#include <dlfcn.h>

namespace {

bool KeepDriverLoaded() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr) return true;
  return false;
}

[[maybe_unused]] const bool kDriverKept = KeepDriverLoaded();

}  // namespace
