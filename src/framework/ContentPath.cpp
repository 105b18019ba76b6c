#include "framework/ContentPath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string& Folder()
{
    static std::string folder = "../Quorlin/";
    return folder;
}

// "folder/" and "folder" are one folder.
fs::path WithoutTrailingSlash(fs::path path)
{
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

// Absolute and normalised by its text alone: links stay as they are. Empty on failure.
fs::path Lexical(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? fs::path() : WithoutTrailingSlash(absolute.lexically_normal());
}

// Absolute, with links resolved as far as the path exists and the rest normalised; empty on failure.
fs::path Resolved(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path();
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? fs::path() : WithoutTrailingSlash(resolved.lexically_normal());
}

bool Within(const fs::path& root, const fs::path& target)
{
    if (root.empty() || target.empty())
        return false;
    auto t = target.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++t) {
        if (t == target.end() || *r != *t)
            return false;
    }
    return true;
}

bool ClimbsUp(const std::string& path)
{
    for (const fs::path& part : fs::path(path))
        if (part == "..")
            return true;
    return false;
}

}  // namespace

const std::string& ContentFolder() { return Folder(); }

void SetContentFolder(const std::string& folder)
{
    Folder() = folder;
    if (Folder().empty() || Folder().back() != '/')
        Folder() += '/';
}

std::string ContentPath(const std::string& path)
{
    static const std::string kWritten = "../Quorlin/";
    if (path.compare(0, kWritten.size(), kWritten) != 0)
        return path;
    size_t rest = kWritten.size();
    // Some paths carry a doubled slash after the folder name.
    while (rest < path.size() && path[rest] == '/')
        ++rest;
    return ContentFolder() + path.substr(rest);
}

std::vector<std::string> ContentFolderCandidates(const ContentSearch& search)
{
    const auto folder = [](std::string path) {
        if (path.back() != '/')
            path += '/';
        return path;
    };
    // A folder named outright is the only one looked at: a wrong --data or VAELMARK_DATA is reported,
    // never passed over for other content.
    if (!search.dataFlag.empty())
        return {folder(search.dataFlag)};
    if (!search.dataEnvironment.empty())
        return {folder(search.dataEnvironment)};
    std::vector<std::string> candidates;
    if (!search.programFolder.empty()) {
        const std::string program = folder(search.programFolder);
        candidates.push_back(program + "../share/vaelmark/");
        candidates.push_back(program + "../Quorlin/");
    }
    candidates.push_back("../Quorlin/");
    return candidates;
}

std::string FindContentFolder(const ContentSearch& search)
{
    for (const std::string& folder : ContentFolderCandidates(search)) {
        std::error_code error;
        if (fs::is_regular_file(folder + "json files/Archetypes.json", error))
            return fs::path(folder).lexically_normal().string();
    }
    return std::string();
}

bool PathInsideFolder(const std::string& folder, const std::string& path)
{
    if (path.empty() || folder.empty())
        return false;
    // By its text the path must stay inside: no absolute path elsewhere, no "../" past the top.
    if (!Within(Lexical(folder), Lexical(path)))
        return false;
    // A link inside the folder is the installer's, not the content's, and may point anywhere (a
    // packaged game may link its fonts or pictures to shared copies). But "link/.." is the link's
    // parent to the system, not the folder: a path that climbs at all must stay inside once every
    // link is followed.
    const bool spelledFromFolder = path.compare(0, folder.size(), folder) == 0;
    const std::string below = spelledFromFolder ? path.substr(folder.size()) : path;
    return !ClimbsUp(below) || Within(Resolved(folder), Resolved(path));
}
