// imagegen: draws every picture of the game and writes the texture list.
//
//   imagegen <Quorlin folder>                         generate all images and the list
//   imagegen --contact-sheet <Quorlin folder> <out.png> [pages folder]
//                                                     one overview picture of all slots
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "contact.h"
#include "pngout.h"
#include "slots.h"

namespace {

// Creates the folder and its missing parents by trying each prefix that ends before a slash, then
// the full path: "a/b" makes "a", then "a/b". Starting at 1 keeps the leading slash of an absolute
// path from giving an empty prefix. EEXIST counts as success, so repeated runs pass.
bool MakeDirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                std::printf("imagegen: cannot create folder %s\n", part.c_str());
                return false;
            }
        }
    }
    return true;
}

// Needs a slash in the path; without one, rfind gives npos and the whole string comes back.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Called from several threads at once, so each call draws on its own surface and context.
bool Render(const Slot& s, const std::string& root)
{
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
    cairo_t* cr = cairo_create(surf);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // A slot without a painter still gets a file, fully transparent.
    if (s.paint)
        s.paint(cr, s, s.w, s.h);
    // A cairo context keeps its first error, so one check after painting covers every earlier
    // call.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::printf("imagegen: drawing slot %d failed: %s\n", s.id, cairo_status_to_string(cairo_status(cr)));
    cairo_destroy(cr);
    ok = ok && WritePng(surf, root + "/" + s.file);
    cairo_surface_destroy(surf);
    return ok;
}

// Fills a temporary file and renames it over the real list, so a failed write leaves the old list
// in place. Lines follow the order of the slots passed in.
bool WriteList(const std::vector<Slot>& slots, const std::string& root)
{
    const std::string path = root + "/json files/texture_paths.txt";
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream, flushing its buffer, before the rename.
        std::ofstream out(tmp, std::ios::binary);
        for (const Slot& s : slots)
            out << "../Quorlin/" << s.file << "\n";
        if (!out) {
            std::printf("imagegen: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::printf("imagegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int Generate(const std::string& root)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<Slot> slots = BuildSlots();
    // Work on a copy: jobs gains the extras and is reordered, while slots keeps the order the list
    // needs.
    std::vector<Slot> jobs = slots;
    for (const Slot& e : BuildExtras())
        jobs.push_back(e);
    // Folders must exist before the workers start, as Render does not create them.
    for (const Slot& s : jobs)
        if (!MakeDirs(FolderOf(root + "/" + s.file)))
            return 1;
    if (!MakeDirs(root + "/json files"))
        return 1;

    // Biggest pictures first, so the threads finish together.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Slot& a, const Slot& b) { return 1LL * a.w * a.h > 1LL * b.w * b.h; });
    LoadFonts();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0 when unknown: 0 gives 1 thread, 2 gives 2, 16 gives 4.
    unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker. A failed picture sets
            // the flag but does not stop the rest.
            for (size_t i = next++; i < jobs.size(); i = next++)
                if (!Render(jobs[i], root))
                    failed = true;
        });
    // The workers hold references to locals here, so all must be joined before this function
    // returns.
    for (auto& t : pool)
        t.join();
    if (failed || !WriteList(slots, root))
        return 1;

    // Four bytes per pixel, slots only: a 1024 x 1024 slot adds 4194304 bytes, or 4.0 MiB.
    unsigned long long bytes = 0;
    for (const Slot& s : slots)
        bytes += 4ULL * s.w * s.h;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("imagegen: %zu slots and %zu loading pictures written in %.1f s with %u threads\n", slots.size(),
                jobs.size() - slots.size(), secs, threads);
    std::printf("imagegen: texture table decoded as RGBA: %llu bytes (%.1f MiB)\n", bytes, bytes / 1048576.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2)
        return Generate(argv[1]);
    if (argc >= 4 && std::string(argv[1]) == "--contact-sheet")
        return WriteContactSheet(argv[2], argv[3], argc >= 5 ? argv[4] : "");
    if (argc >= 4 && std::string(argv[1]) == "--montage") {
        return WriteMontage(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
    }
    std::printf("usage: imagegen <Quorlin folder>\n"
                "       imagegen --contact-sheet <Quorlin folder> <out.png> [pages folder]\n"
                "       imagegen --montage <Quorlin folder> <out.png> <id or id:cell>...\n");
    return 2;
}
