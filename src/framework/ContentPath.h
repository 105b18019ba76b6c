#pragma once

#include <string>

// The folder all content is read from, "../Quorlin/" from the working directory; tests and tools that
// bring content of their own point it at their folder.
const std::string& ContentFolder();
void SetContentFolder(const std::string& folder);

// Whether a path read from content (relative to the working directory, or absolute) names a file
// inside the folder. By its text it must stay inside (an absolute path elsewhere or enough "../" is
// outside); a link placed inside the folder is followed wherever it points, as the installer's own,
// except that a path climbing with ".." must stay inside after every link is followed too, since the
// system takes "link/.." as the parent of the link's target. An empty path names nothing and is outside.
bool PathInsideFolder(const std::string& folder, const std::string& path);
inline bool InsideContentFolder(const std::string& path) { return PathInsideFolder(ContentFolder(), path); }
