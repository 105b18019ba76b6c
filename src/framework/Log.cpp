#include "framework/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool VerboseFromEnvironment()
{
    const char* value = std::getenv("VAELMARK_VERBOSE");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool verbose = VerboseFromEnvironment();

void Print(const char* format, va_list arguments)
{
    std::vfprintf(stdout, format, arguments);
}
}

namespace Log
{
void Error(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Print(format, arguments);
    va_end(arguments);
}

void Info(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Print(format, arguments);
    va_end(arguments);
}

void Verbose(const char* format, ...)
{
    if (!verbose) return;
    va_list arguments;
    va_start(arguments, format);
    Print(format, arguments);
    va_end(arguments);
}

void SetVerbose(bool on)
{
    verbose = on;
}

bool VerboseEnabled()
{
    return verbose;
}
}
