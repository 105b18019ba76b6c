#pragma once

// Shared by the fuzz targets: a scratch folder of the process's own, files written from the input,
// a strict JSON check, and a stop that says what broke.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <json/json.h>

namespace FuzzSupport {

// Readers take paths; a folder in memory keeps the writes cheap, and one per process lets parallel jobs run.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("vaelmark_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(ScratchFolder(), ignored); });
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

// The game reads its content through "../Quorlin/", so the targets run from the build's bin folder
// wherever they are started.
inline void EnterRunFolder()
{
#ifdef VAELMARK_RUN_DIR
    if (::chdir(VAELMARK_RUN_DIR) != 0)
        std::fprintf(stderr, "cannot enter %s; content paths will not resolve\n", VAELMARK_RUN_DIR);
#endif
}

}  // namespace FuzzSupport
