#include "objects/SafeFile.h"
#include "framework/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/PlayerFolders.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads errno, so it must run before another library call can overwrite the failing call's value.
std::string Reason(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // One call may take fewer bytes than asked, so the pointer and the count advance by what
        // was accepted, and an interrupted call is simply repeated.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "a/b.json" gives "a", while "/b.json" needs its own case because the part before its slash
    // is empty.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::string& text, std::string* error)
{
    const std::string temporary = path + ".part";
    // Left by a save that never reached its rename; it holds nothing worth keeping. Only a file: a
    // folder of that name is somebody's, and the open below then fails.
    if (::unlink(temporary.c_str()) == 0)
        Log::Info("Removed %s left by an earlier save\n", temporary.c_str());

    std::string reason;
    // The player's folders are made by the first save into them; a folder that cannot be made is
    // reported by the open below, in the system's words.
    MakeFolder(FolderOf(path), nullptr);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = Reason("cannot create", temporary);
    } else {
        if (!WriteAll(fd, text))
            reason = Reason("cannot write", temporary);
        else if (::fsync(fd) != 0)
            reason = Reason("cannot sync", temporary);
        if (::close(fd) != 0 && reason.empty())
            reason = Reason("cannot close", temporary);
        if (reason.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
            reason = Reason("cannot replace", path);
        if (!reason.empty())
            ::unlink(temporary.c_str());
    }
    if (!reason.empty()) {
        if (error)
            *error = reason;
        return false;
    }
    // The rename lives in the folder: without this a power loss may still bring back the old entry.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool FindNonFiniteNumber(std::string_view text, std::string* field)
{
    // Keys by nesting depth; a key is a string followed by ':'.
    std::vector<std::string> keys(1);
    std::string lastString;
    bool stringEnded = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            std::string value;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the string early.
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                value += text[i];
            }
            lastString = std::move(value);
            stringEnded = true;
            continue;
        }
        if (c == ':' && stringEnded) {
            // Only a colon straight after a string, spaces aside, names a key; it replaces the
            // previous sibling's key at this depth.
            keys.back() = lastString;
        } else if (c == '{' || c == '[') {
            keys.emplace_back();
        } else if ((c == '}' || c == ']') && keys.size() > 1) {
            keys.pop_back();
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // The exponent's letter belongs to the number.
            while (i + 1 < text.size() && std::strchr("0123456789.eE+-", text[i + 1]) && text[i + 1] != '\0')
                ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
                ++end;
            // In {"Object": {"R": nan}} the word nan is reached with the keys "", "Object" and "R"
            // on the stack, which gives "Object.R". The sign of "-nan" is passed over first as an
            // ordinary character.
            const std::string_view word = text.substr(i, end - i);
            if (word != "true" && word != "false" && word != "null") {
                if (field) {
                    field->clear();
                    for (const std::string& key : keys) {
                        if (key.empty())
                            continue;
                        if (!field->empty())
                            *field += '.';
                        *field += key;
                    }
                }
                return true;
            }
            i = end - 1;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            stringEnded = false;
    }
    return false;
}
