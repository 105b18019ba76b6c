// Linked into the test programs and the game of a sanitizer build (-DVAELMARK_SANITIZE=ON). LeakSanitizer
// reads these suppressions at exit; each one names memory that a system library keeps for the life of
// the process and never frees, so that only leaks of the game's own code fail a test.

#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions()
{
    return
        // SDL opens a D-Bus connection for its input and screensaver helpers; libdbus keeps its message
        // buffers for the process's life once SDL has shut the connection.
        "leak:libdbus-1.so\n"
        // Mesa's software driver (llvmpipe) keeps its screen and shader caches until the process ends.
        "leak:swrast_dri.so\n"
        // Cairo's text (the play-through's record picture) goes through fontconfig, which keeps its parsed
        // configuration and font patterns cached for the process's life.
        "leak:libfontconfig.so\n";
}

// A report without the call chain rarely says which caller was at fault.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {

// The GL driver is unloaded when the window closes, before the leak check runs, and a leak inside an
// unloaded library has no name to suppress it by. Keeping the driver mapped lets the report name it.
const bool driverKept = [] {
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    return true;
}();

}  // namespace
