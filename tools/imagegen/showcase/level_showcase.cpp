// level_showcase: one frame of each of the five levels as the game draws it, so that a person can
// judge the pictures in place. Runs the real game loop (it needs a display; the build's target runs
// it under a virtual one) from the game's run folder, so "../Quorlin/" reaches the content.
//
//   level_showcase <output folder>
//
// Writes <output folder>/level_showcase/NN_<level>.png at the window's size and
// <output folder>/level_showcase.png, the five frames on one sheet at half size.
#include <sys/stat.h>

#include <cairo.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "render/DrawFrame.h"

namespace {

struct Level {
    int state;
    const char* name;
    const char* title;
};

const Level kLevels[] = {
    {StateId::Tutorial, "tutorial", "Tutorial"},      {StateId::SimpleHallway, "simple_hallway", "Simple hallway"},
    {StateId::Reception, "reception", "Reception"},   {StateId::FinalHall, "final_hall", "Final hall"},
    {StateId::BossArena, "boss_arena", "Boss arena"},
};

constexpr double kFrameMs = 1000.0 / 30.0;
// Long enough for the level's title card and its opening fade to clear (they are gone after two
// seconds), short enough that the first enemies are only just arriving.
constexpr int kSettleFrames = 90;

// The back buffer as a Cairo picture, rows turned top-down.
cairo_surface_t* ReadFrame(int w, int h)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            dst[x] = uint32_t(src[x * 4]) << 16 | uint32_t(src[x * 4 + 1]) << 8 | src[x * 4 + 2];
    }
    cairo_surface_mark_dirty(img);
    return img;
}

bool MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST)
        return true;
    std::printf("level_showcase: cannot create folder %s\n", path.c_str());
    return false;
}

bool WritePng(cairo_surface_t* img, const std::string& path)
{
    const cairo_status_t status = cairo_surface_write_to_png(img, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::printf("level_showcase: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

// The frames side by side at half size, three to a row, each with its level's name.
bool WriteSheet(const std::vector<cairo_surface_t*>& frames, const std::vector<std::string>& titles,
                const std::string& path)
{
    if (frames.empty())
        return false;
    const int fw = cairo_image_surface_get_width(frames[0]) / 2, fh = cairo_image_surface_get_height(frames[0]) / 2;
    const int columns = 3, gap = 8, label = 30;
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * (fw + gap) + gap, rows * (fh + label + gap) + gap);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.08, 0.09, 0.11);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    for (size_t i = 0; i < frames.size(); ++i) {
        const double x = gap + (i % columns) * (fw + gap), y = gap + (i / columns) * (fh + label + gap);
        cairo_set_source_rgb(cr, 0.9, 0.92, 0.95);
        cairo_move_to(cr, x + 2, y + 20);
        cairo_show_text(cr, titles[i].c_str());
        cairo_save(cr);
        cairo_translate(cr, x, y + label);
        cairo_scale(cr, static_cast<double>(fw) / cairo_image_surface_get_width(frames[i]),
                    static_cast<double>(fh) / cairo_image_surface_get_height(frames[i]));
        cairo_set_source_surface(cr, frames[i], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = WritePng(sheet, path);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: level_showcase <output folder>\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string out = argv[1];
    if (!MakeFolder(out) || !MakeFolder(out + "/level_showcase"))
        return 1;

    std::vector<cairo_surface_t*> frames;
    std::vector<std::string> titles;
    bool ok = true;
    {
        PlayDriver driver(kFrameMs);
        driver.Start(kLevels[0].state);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(renderer.window, &w, &h);
        // The pointer rests at the centre, so the camera leans nowhere.
        driver.input.MoveMouse(w / 2, h / 2);
        for (size_t i = 0; i < sizeof kLevels / sizeof kLevels[0] && driver.running(); ++i) {
            const Level& level = kLevels[i];
            if (i > 0) {
                nextState = level.state;
                driver.Frame();
            }
            if (currentState != level.state) {
                std::printf("level_showcase: the game did not enter %s\n", level.name);
                ok = false;
                continue;
            }
            // The knight stands still at his start while the frame is taken; nothing may end the run.
            for (int f = 0; f < kSettleFrames && driver.running(); ++f) {
                PlayerInvulnerable = true;
                driver.Frame();
            }
            RenderFrame();
            cairo_surface_t* frame = ReadFrame(w, h);
            PresentFrame();
            char name[128];
            std::snprintf(name, sizeof name, "/level_showcase/%02zu_%s.png", i + 1, level.name);
            ok = WritePng(frame, out + name) && ok;
            frames.push_back(frame);
            titles.push_back(level.title);
        }
        PlayerInvulnerable = false;
        driver.Stop();
    }
    ok = frames.size() == sizeof kLevels / sizeof kLevels[0] && ok;
    ok = WriteSheet(frames, titles, out + "/level_showcase.png") && ok;
    for (cairo_surface_t* f : frames)
        cairo_surface_destroy(f);
    if (ok)
        std::printf("level showcase written to %s/level_showcase.png\n", out.c_str());
    return ok ? 0 : 1;
}
