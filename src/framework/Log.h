#pragma once

// The program's report lines, at three levels. Errors and warnings (anything that failed, every audio
// error) and the fixed progress lines of start-up and state changes always print; the per-object and
// per-frame progress lines print only when verbose output is on (--verbose, or VAELMARK_VERBOSE set to
// anything but "0" or empty). Every line goes to standard output, as the texts are given, so what a
// reader of the output has always seen stays as it was.
//
// An error whose text was printed less than a second ago is counted instead of printed again; once that
// second is over, one line gives the count: the report's last line followed by " (repeated N times)". The
// count goes on for as long as the error keeps coming, so a fault hit every frame prints its text once and
// then a line a second, not a flood; an error that stayed away for a whole second prints in full again.
namespace Log {
// Something went wrong: a file that did not read, a call that failed.
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A progress line worth seeing on every run (start-up, state changes, saves).
void Info(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line per object or per frame: only with verbose output on.
void Verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetVerbose(bool on);
bool VerboseEnabled();

// Seconds on some steady clock; the repeat count reads it. Null restores the process's steady clock.
using Clock = double (*)();
void SetClock(Clock clock);
// Prints the counts of repeats whose second is over; the main loop calls it every frame.
void Tick();
// Prints every count still held, whatever its age, and forgets all recent errors (at shut-down).
void FlushRepeats();
}  // namespace Log
