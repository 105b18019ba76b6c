// Linked into the test programs of a sanitizer build (-DVAELMARK_SANITIZE=ON). LeakSanitizer reads these
// suppressions at exit; each one names memory that a system library keeps for the life of the process
// and never frees, so that only leaks of the game's own code fail a test.

extern "C" const char* __lsan_default_suppressions()
{
    return "";
}

// A report without the call chain rarely says which caller was at fault.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
