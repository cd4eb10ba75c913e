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

// intercept_tls_get_addr=0: this runtime guesses where a library's thread-local block starts
// from its address alone (an old C library's header when the block sits 16 bytes into a page).
// A block malloc happens to place there is read as a header, and the leak check at exit then
// scans a nonsense range and dies ("Tracer caught signal 11") after every test passed. Blocks
// the dynamic linker allocates are scanned as the linker's own allocations without it.
const char* __asan_default_options() {
    return "halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1:"
           "intercept_tls_get_addr=0";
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
