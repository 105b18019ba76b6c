#pragma once

#include <string>
#include <vector>

// The folder all content is read from, ending in a slash: "../Quorlin/" from the working directory
// until start-up sets the folder it found (see FindContentFolder); tests and tools that bring content
// of their own point it at their folder.
const std::string& ContentFolder();
void SetContentFolder(const std::string& folder);

// A content path as the game's code and its content files write it, "../Quorlin/" and a path within
// the content folder, made to name that file of ContentFolder(). Any other path comes back as it is.
std::string ContentPath(const std::string& path);

// Where start-up looks for the content folder: the --data folder alone when one is given, else the
// VAELMARK_DATA folder alone when that is set, else in order the installed data folder beside the
// program (its folder's "../share/vaelmark/"), the source tree's folder beside a build's program
// ("../Quorlin/" from it) and "../Quorlin/" from the working directory. A folder counts when it holds
// the archetype file ("json files/Archetypes.json").
struct ContentSearch {
    std::string dataFlag;
    std::string dataEnvironment;
    std::string programFolder;
};
std::vector<std::string> ContentFolderCandidates(const ContentSearch& search);
// The first candidate that holds content, ending in a slash; empty when none does.
std::string FindContentFolder(const ContentSearch& search);

// Whether a path read from content (relative to the working directory, or absolute) names a file
// inside the folder. By its text it must stay inside (an absolute path elsewhere or enough "../" is
// outside); a link placed inside the folder is followed wherever it points, as the installer's own,
// except that a path climbing with ".." must stay inside after every link is followed too, since the
// system takes "link/.." as the parent of the link's target. An empty path names nothing and is outside.
bool PathInsideFolder(const std::string& folder, const std::string& path);
inline bool InsideContentFolder(const std::string& path) { return PathInsideFolder(ContentFolder(), path); }
