/*
 * Captures printed output for a test to search and count phrases in.
 */
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

// Standard output of the block between Begin and End.
class StdoutCapture {
public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    std::string End()
    {
        std::fflush(stdout);
        // Also ends the capture, so call this once per object.
        return testing::internal::GetCapturedStdout();
    }
};

// Matches never overlap: "aa" in "aaaa" gives 2; `what` must not be empty.
inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}
