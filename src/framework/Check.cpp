/*
 * Prints a broken invariant's condition and place, then aborts.
 */
#include "framework/Check.h"

#if VAELMARK_CHECKS_ON

#include <cstdio>
#include <cstdlib>

void CheckFailed(const char* condition, const char* file, int line)
{
    // abort may drop buffered output.
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

#endif
