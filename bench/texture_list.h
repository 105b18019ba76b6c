#pragma once

#include <fstream>
#include <string>
#include <vector>

// The repository's texture list, as the game finds it from build/bin, one entry a line.
inline const char* const kRepositoryTextureList = "../Quorlin/json files/texture_paths.txt";

inline std::vector<std::string> ReadListLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
