#pragma once

#include <gtest/gtest.h>

// Content is part of the game: in a build that generates it, a test that finds it missing fails; only a
// build with content generation switched off lets such a test skip.
#ifdef VAELMARK_CONTENT_GENERATED
#define SKIP_UNLESS_CONTENT(why) FAIL() << (why) << " (the build generates content, so it must be there)"
#else
#define SKIP_UNLESS_CONTENT(why) GTEST_SKIP() << (why) << " (content generation is off)"
#endif
