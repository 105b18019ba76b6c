#pragma once

#include <string>

// The folder all content is read from, "../Quorlin/" from the working directory; tests and tools that
// bring content of their own point it at their folder.
const std::string& ContentFolder();
void SetContentFolder(const std::string& folder);

// Whether a path read from content (relative to the working directory, or absolute) names a file
// inside the folder: "." and ".." are worked out and symbolic links followed on both sides first, so
// neither enough "../" nor a link inside the folder that points out of it can leave. An empty path
// names nothing and is outside.
bool PathInsideFolder(const std::string& folder, const std::string& path);
inline bool InsideContentFolder(const std::string& path) { return PathInsideFolder(ContentFolder(), path); }
