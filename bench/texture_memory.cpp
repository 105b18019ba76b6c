// What the texture table costs in resident memory under the display's GL (llvmpipe under Xvfb): what
// the driver stores per texel of each internal format the upload may choose, and the repository's table
// by slot (size, layout), uploaded in its smallest layouts beside every picture as RGBA, in the same run.
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"
#include "render/Textures.h"
#include "texture_list.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

// A hidden window with a core context of its own, current while it lives.
class GlContext {
public:
    GlContext()
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("texture memory", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        glewExperimental = GL_TRUE;
        if (context_ && glewInit() == GLEW_OK) {
            while (glGetError() != GL_NO_ERROR) { }
            ok_ = true;
        }
    }
    ~GlContext()
    {
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    bool ok() const { return ok_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ok_ = false;
};

struct Format {
    const char* name;
    GLint internalFormat;
    GLenum format;
    int bytes;
};
const Format kFormats[] = {
    {"RGBA8", GL_RGBA8, GL_RGBA, 4},
    {"RGB8", GL_RGB8, GL_RGB, 3},
    {"RG8", GL_RG8, GL_RG, 2},
    {"R8", GL_R8, GL_RED, 1},
};

// Runs the measurement in a fresh process of its own, with the allocator and the driver as a new game
// finds them (memory freed in one measurement would otherwise be reused, unseen, by the next); its
// figures come back through a pipe. False when the child could not run or gave nothing.
bool InFreshProcess(const std::function<std::vector<double>()>& measure, std::vector<double>& figures)
{
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::vector<double> out = measure();
        std::fflush(stdout);
        const ssize_t wrote = write(ends[1], out.data(), out.size() * sizeof(double));
        _exit(wrote == static_cast<ssize_t>(out.size() * sizeof(double)) ? 0 : 1);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return false;
    }
    figures.clear();
    double value = 0.0;
    while (read(ends[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        figures.push_back(value);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !figures.empty();
}

// Eight 2048 x 2048 textures of the format: the resident growth per texel, with the minifying filter
// set to linear before the upload and, beside it, left at GL's default (a mipmap filter) until after.
std::vector<double> MeasureFormat(const Format& f)
{
    GlContext gl;
    if (!gl.ok())
        return {};
    constexpr int kSide = 2048;
    constexpr int kCount = 8;
    const std::vector<unsigned char> texels(static_cast<size_t>(kSide) * kSide * static_cast<size_t>(f.bytes), 0x5A);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<double> perTexel;
    for (int filterFirst = 1; filterFirst >= 0; --filterFirst) {
        GLuint names[kCount] = {};
        glGenTextures(kCount, names);
        glFinish();
        const double before = ResidentMiB();
        for (GLuint name : names) {
            glBindTexture(GL_TEXTURE_2D, name);
            if (filterFirst)
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, kSide, kSide, 0, f.format, GL_UNSIGNED_BYTE,
                         texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        glFinish();
        perTexel.push_back((ResidentMiB() - before) * kMiB / (static_cast<double>(kSide) * kSide * kCount));
        // Kept until both are measured, so the second does not reuse the first's memory.
    }
    return perTexel;
}

// Arg: index into kFormats.
void BM_TextureStorageByFormat(benchmark::State& state)
{
    const Format& f = kFormats[state.range(0)];
    std::vector<double> perTexel;
    for (auto _ : state)
        if (!InFreshProcess([&] { return MeasureFormat(f); }, perTexel)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    state.counters["resident_bytes_per_texel"] = perTexel[0];
    state.counters["filter_after_upload"] = perTexel[1];
    state.SetLabel(f.name);
    std::printf("%s: %.2f resident bytes per texel (%d given); %.2f with the mipmap filter still set at the upload\n",
                f.name, perTexel[0], f.bytes, perTexel[1]);
}
BENCHMARK(BM_TextureStorageByFormat)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The table decoded as start-up decodes it and uploaded, packed or every picture as RGBA: the decoded
// and the resident MiB it adds; the packed run prints the table by slot.
std::vector<double> MeasureTable(const std::vector<std::string>& lines, bool packed)
{
    GlContext gl;
    if (!gl.ok())
        return {};
    std::vector<GLuint> names(lines.size(), 0);
    std::map<std::string, std::pair<int, double>> byLayout;  // slots, MiB as RGBA
    double decodedMiB = 0.0;
    glFinish();
    const double before = ResidentMiB();
    ImageDecodeQueue queue(lines, ImageDecodeWorkers(), size_t{128} << 20, packed);
    for (size_t slot = 0; slot < lines.size(); ++slot) {
        const DecodedImage image = queue.Take(slot);
        decodedMiB += static_cast<double>(image.bytes()) / kMiB;
        const double rgbaMiB = static_cast<double>(image.width) * image.height * 4 / kMiB;
        auto& kind = byLayout[image.opaque && image.layout == TexelLayout::Rgba ? "rgba, opaque"
                                                                                : TexelLayoutName(image.layout)];
        kind.first += 1;
        kind.second += rgbaMiB;
        if (packed)
            std::printf("slot %3zu  %5d x %-5d  %-10s%s  %7.2f MiB as RGBA, %7.2f MiB kept  %s\n", slot, image.width,
                        image.height, TexelLayoutName(image.layout), image.opaque ? " opaque" : "       ", rgbaMiB,
                        static_cast<double>(image.bytes()) / kMiB, lines[slot].c_str());
        UploadDecoded(lines[slot], image, names[slot]);
    }
    glFinish();
    const double grown = ResidentMiB() - before;
    if (packed)
        for (const auto& [layout, kind] : byLayout)
            std::printf("%-12s  %3d slots  %7.1f MiB as RGBA\n", layout.c_str(), kind.first, kind.second);
    return {decodedMiB, grown};
}

void BM_TextureTableResident(benchmark::State& state)
{
    const std::vector<std::string> lines = ReadListLines(kRepositoryTextureList);
    if (lines.empty()) {
        state.SkipWithError("no texture list: generate the content first");
        return;
    }
    std::vector<double> packed, rgba;
    for (auto _ : state)
        if (!InFreshProcess([&] { return MeasureTable(lines, true); }, packed) ||
            !InFreshProcess([&] { return MeasureTable(lines, false); }, rgba)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    std::printf("texture table: %.1f MiB decoded as RGBA, %.1f MiB packed; resident growth %.0f MiB as RGBA, "
                "%.0f MiB packed (ratio %.3f)\n",
                rgba[0], packed[0], rgba[1], packed[1], rgba[1] > 0 ? packed[1] / rgba[1] : 0.0);
    state.counters["rgba_decoded_MiB"] = rgba[0];
    state.counters["packed_decoded_MiB"] = packed[0];
    state.counters["rgba_resident_MiB"] = rgba[1];
    state.counters["packed_resident_MiB"] = packed[1];
}
BENCHMARK(BM_TextureTableResident)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
