#include "framework/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {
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

// An error printed or counted lately: when its current window opened, and how often it came in it.
struct Recent {
    double windowStart;
    int repeats;
};
std::map<std::string, Recent> recentErrors;

void Print(const char* format, va_list arguments) { std::vfprintf(stdout, format, arguments); }

std::string Format(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The count goes on one line: the report's last line (for an audio error, its label) with the count.
void PrintRepeats(const std::string& text, int repeats)
{
    std::string last = !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
    const size_t lineStart = last.rfind('\n');
    if (lineStart != std::string::npos)
        last.erase(0, lineStart + 1);
    std::fprintf(stdout, "%s (repeated %d %s)\n", last.c_str(), repeats, repeats == 1 ? "time" : "times");
}

// Closes every window older than a second (or all of them), printing the counts they gathered. An error
// that came again stays counted through the next second, so a fault hit every frame prints its text once
// and then one count a second; one that stayed away for a whole second is forgotten.
void CloseWindows(double time, bool all)
{
    for (auto it = recentErrors.begin(); it != recentErrors.end();) {
        Recent& recent = it->second;
        if (!all && time - recent.windowStart < kRepeatWindowSeconds) {
            ++it;
            continue;
        }
        const bool cameAgain = recent.repeats > 0;
        if (cameAgain)
            PrintRepeats(it->first, recent.repeats);
        if (cameAgain && !all) {
            recent = Recent{time, 0};
            ++it;
        } else {
            it = recentErrors.erase(it);
        }
    }
}
}  // namespace

namespace Log {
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
    if (!verbose)
        return;
    va_list arguments;
    va_start(arguments, format);
    Print(format, arguments);
    va_end(arguments);
}

void SetVerbose(bool on) { verbose = on; }

bool VerboseEnabled() { return verbose; }

void SetClock(Clock source) { now = source ? source : SteadySeconds; }

void Tick()
{
    if (!recentErrors.empty())
        CloseWindows(now(), false);
}

void FlushRepeats() { CloseWindows(0.0, true); }
}  // namespace Log
