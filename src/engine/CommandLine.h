#pragma once

#include <string>

// What the program was asked on its command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::string data;     // --data DIR: the content folder
    int fullscreen = -1;  // --fullscreen 1, --windowed 0, neither -1 (the stored setting)
    bool uncapped = false;
    bool verbose = false;
    std::string error;  // set for an unknown flag or a missing value: print the usage, exit 2
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// "--help": the usage, every flag, and the folders in use.
std::string UsageText(const std::string& program, const std::string& contentFolder, const std::string& dataFolder,
                      const std::string& configFolder);
std::string VersionText();
