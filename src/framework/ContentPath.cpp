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

// Absolute, with links resolved as far as the path exists and the rest normalised; empty on failure.
fs::path Resolved(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path();
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error)
        return fs::path();
    resolved = resolved.lexically_normal();
    // "folder/" and "folder" are one folder.
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
        resolved = resolved.parent_path();
    return resolved;
}

}  // namespace

const std::string& ContentFolder() { return Folder(); }

void SetContentFolder(const std::string& folder) { Folder() = folder; }

bool PathInsideFolder(const std::string& folder, const std::string& path)
{
    if (path.empty() || folder.empty())
        return false;
    const fs::path root = Resolved(folder);
    const fs::path target = Resolved(path);
    if (root.empty() || target.empty())
        return false;
    auto t = target.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++t) {
        if (t == target.end() || *r != *t)
            return false;
    }
    return true;
}
