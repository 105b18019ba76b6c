#pragma once

// The program's report lines, at three levels. Errors and warnings (anything that failed, every audio
// error) and the fixed progress lines of start-up and state changes always print; the per-object and
// per-frame progress lines print only when verbose output is on (--verbose, or VAELMARK_VERBOSE set to
// anything but "0" or empty). Every line goes to standard output, as the texts are given, so what a
// reader of the output has always seen stays as it was.
namespace Log
{
// Something went wrong: a file that did not read, a call that failed.
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A progress line worth seeing on every run (start-up, state changes, saves).
void Info(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line per object or per frame: only with verbose output on.
void Verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetVerbose(bool on);
bool VerboseEnabled();
}
