#include "framework/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace
{
constexpr double kRepeatWindowSeconds = 1.0;

bool VerboseFromEnvironment()
{
    const char* value = std::getenv("VAELMARK_VERBOSE");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool verbose = VerboseFromEnvironment();

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Log::Clock now = SteadySeconds;

// An error printed in the current window, and how often it came again since.
struct Recent {
    double printedAt;
    int repeats;
};
std::map<std::string, Recent> recentErrors;

void Print(const char* format, va_list arguments)
{
    std::vfprintf(stdout, format, arguments);
}

std::string Format(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

void PrintRepeats(const std::string& text, int repeats)
{
    const bool endsLine = !text.empty() && text.back() == '\n';
    const std::string body = endsLine ? text.substr(0, text.size() - 1) : text;
    std::fprintf(stdout, "%s (repeated %d %s)\n", body.c_str(), repeats, repeats == 1 ? "time" : "times");
}

// Closes every window older than a second (or all of them), printing the counts they gathered.
void CloseWindows(double now, bool all)
{
    for (auto it = recentErrors.begin(); it != recentErrors.end();) {
        if (all || now - it->second.printedAt >= kRepeatWindowSeconds) {
            if (it->second.repeats > 0) PrintRepeats(it->first, it->second.repeats);
            it = recentErrors.erase(it);
        } else {
            ++it;
        }
    }
}
}

namespace Log
{
void Error(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Format(format, arguments);
    va_end(arguments);

    const double time = now();
    CloseWindows(time, false);
    auto found = recentErrors.find(text);
    if (found != recentErrors.end()) {
        ++found->second.repeats;
        return;
    }
    recentErrors.emplace(text, Recent{time, 0});
    std::fputs(text.c_str(), stdout);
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

void SetClock(Clock source)
{
    now = source ? source : SteadySeconds;
}

void Tick()
{
    if (!recentErrors.empty()) CloseWindows(now(), false);
}

void FlushRepeats()
{
    CloseWindows(0.0, true);
}
}
