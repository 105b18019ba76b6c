#pragma once

// Invariant checks of Debug and sanitizer builds, in the manner of Box2D's validation: a broken
// invariant stops the program at once, naming the condition and its place. Release builds compile
// them away (the sanitizer build defines VAELMARK_CHECKS to keep them on).
#if !defined(NDEBUG) || defined(VAELMARK_CHECKS)
#define VAELMARK_CHECKS_ON 1
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);
#define VAELMARK_CHECK(condition) ((condition) ? static_cast<void>(0) : CheckFailed(#condition, __FILE__, __LINE__))
#else
#define VAELMARK_CHECKS_ON 0
#define VAELMARK_CHECK(condition) static_cast<void>(0)
#endif
