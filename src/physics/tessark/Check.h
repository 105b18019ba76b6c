#pragma once

// Tessark's invariant checks: on in Debug and sanitizer builds (TESSARK_CHECKS), compiled away in
// Release. A broken invariant stops the program at once, naming the condition and its place.
#if !defined(NDEBUG) || defined(TESSARK_CHECKS)
#define TESSARK_CHECKS_ON 1
#include <cstdio>
#include <cstdlib>
#define TESSARK_CHECK(condition)                                                                                       \
    ((condition) ? static_cast<void>(0)                                                                                \
                 : (std::fprintf(stderr, "%s:%d: Tessark invariant broken: %s\n", __FILE__, __LINE__, #condition),     \
                    std::abort()))
#else
#define TESSARK_CHECKS_ON 0
#define TESSARK_CHECK(condition) static_cast<void>(0)
#endif
