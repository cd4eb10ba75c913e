// Linked into every program of a sanitizer build: the settings and the suppressions of
// third-party reports, so that each test program runs the same however it is started.
#include <dlfcn.h>

#include <initializer_list>

namespace {

// Mesa's GL driver is loaded and unloaded by EGL. Unloaded, what it allocated and never freed
// is reported against an unknown module, which no suppression can name; kept loaded (never
// unloaded: RTLD_NODELETE), its leaks carry its name and are suppressed below.
__attribute__((constructor)) void keepGLDriverLoaded() {
    for (const char* library : {"libEGL_mesa.so.0", "libgallium_dri.so", "swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libglapi.so.0"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace

extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" PANCAKE_SANITIZER_DIR "/ubsan.supp";
}

const char* __lsan_default_options() {
    return "suppressions=" PANCAKE_SANITIZER_DIR "/lsan.supp";
}

const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" PANCAKE_SANITIZER_DIR
           "/tsan.supp";
}

}  // extern "C"
