#pragma once

// Shared by the fuzz targets: a scratch folder of the process's own, files written from the input,
// a strict JSON check, and a stop that says what broke.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <signal.h>
#include <unistd.h>

#include <json/json.h>

namespace FuzzSupport {

// A process that crashed or was stopped for a hang leaves its scratch folder behind; under -fork that is
// one folder per finding, so each new process clears the folders of processes that are gone.
inline void RemoveScratchOfEndedProcesses(const std::filesystem::path& base)
{
    const std::string prefix = "vaelmark_fuzz_";
    std::error_code error;
    for (std::filesystem::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
}

// Readers take paths; a folder in memory keeps the writes cheap, and one per process lets parallel jobs run.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        RemoveScratchOfEndedProcesses(base);
        // The process id at a fixed width: paths of one length whatever the id, so a seeded run takes the
        // same branches in the string and path code on every machine.
        char name[32];
        std::snprintf(name, sizeof name, "vaelmark_fuzz_%010ld", static_cast<long>(::getpid()));
        std::filesystem::path made = base / name;
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

inline std::string WriteScratch(const std::string& name, const void* data, size_t size)
{
    const std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

inline std::string WriteScratch(const std::string& name, const std::string& text)
{
    return WriteScratch(name, text.data(), text.size());
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the game writes must be plain JSON: no comments, no NaN or infinity, nothing after the value.
inline bool ParseStrict(const std::string& text, Json::Value& value, std::string& errors)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    } catch (const std::exception& error) {
        errors = error.what();
        return false;
    }
}

// A broken property is a finding: print it and abort, so libFuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "\n*** %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace FuzzSupport

namespace FuzzSupport {

// A file of the content folder. The targets never change their working folder: libFuzzer's -fork mode
// starts its workers, and finds the corpus, the seeds and the inputs to replay, by the paths it was given,
// which are relative to the folder it was started in.
inline std::string ContentFile(const std::string& relative)
{
#ifdef VAELMARK_CONTENT_DIR
    return std::string(VAELMARK_CONTENT_DIR) + "/" + relative;
#else
    return "../Quorlin/" + relative;
#endif
}

}  // namespace FuzzSupport
