/*
 * Turns the program's arguments into a CommandLine record and builds the texts for --help and
 * --version. Parsing only fills in the record; it neither prints nor exits, so acting on the flags
 * and on error is left to the caller.
 */
#include "engine/CommandLine.h"

#include <cstring>

#ifndef VAELMARK_VERSION
// Fallback for a build that defines no version. VersionText appends the macro to a std::string, so
// a definition from the build should be a quoted string.
#define VAELMARK_VERSION "0"
#endif

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // Starts at 1 because argv[0] is by convention the program's name. The first error ends the
    // loop, and a repeated option overwrites the earlier one: --fullscreen --windowed leaves 0.
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            line.help = true;
        else if (std::strcmp(arg, "--version") == 0)
            line.version = true;
        else if (std::strcmp(arg, "--fullscreen") == 0)
            line.fullscreen = 1;
        else if (std::strcmp(arg, "--windowed") == 0)
            line.fullscreen = 0;
        else if (std::strcmp(arg, "--uncapped") == 0)
            line.uncapped = true;
        else if (std::strcmp(arg, "--verbose") == 0)
            line.verbose = true;
        else if (std::strncmp(arg, "--data=", 7) == 0)
            line.data = arg + 7;
        else if (std::strcmp(arg, "--data") == 0 && i + 1 < argc)
            line.data = argv[++i];
        else if (std::strcmp(arg, "--data") == 0)
            line.error = "--data needs a folder";
        else
            line.error = std::string("unknown option ") + arg;
        // Catches an empty folder in both spellings, "--data=" and "--data" followed by an empty
        // argument. In the second, i has moved on but arg still points at the option.
        if (line.error.empty() && std::strncmp(arg, "--data", 6) == 0 && line.data.empty())
            line.error = "--data needs a folder";
    }
    return line;
}

std::string UsageText(const std::string& program, const std::string& contentFolder, const std::string& dataFolder,
                      const std::string& configFolder)
{
    return "Usage: " + program +
           " [OPTION]...\n"
           "A knight in a high-tech facility: a top-down action game.\n"
           "\n"
           "  --data DIR     read the game's content from DIR (also VAELMARK_DATA)\n"
           "  --fullscreen   cover the desktop this time\n"
           "  --windowed     play in a window this time\n"
           "  --uncapped     draw as fast as possible instead of keeping to the display's refresh\n"
           "  --verbose      print the per-object and per-frame progress lines too\n"
           "  --version      print the version and exit\n"
           "  --help         print this and exit\n"
           "\n"
           "Folders:\n"
           "  content   " +
           (contentFolder.empty() ? std::string("(none found)") : contentFolder) + "\n" + "  data      " + dataFolder +
           "  (saved levels and emitters; XDG_DATA_HOME)\n" + "  config    " + configFolder +
           "  (settings.json, imgui.ini; XDG_CONFIG_HOME)\n";
}

std::string VersionText() { return std::string("vaelmark ") + VAELMARK_VERSION + "\n"; }
