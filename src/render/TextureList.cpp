#include "render/TextureList.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <GL/glew.h>

#include "framework/ContentPath.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "render/GraphicsPaths.h"
#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"
#include "render/Textures.h"

namespace {

// Decoded pictures that may wait for their upload at once. Uploading is slower than decoding on
// several threads, so a small lead keeps the GL thread busy; more would only raise the memory peak
// of start-up above the textures' own.
constexpr size_t kDecodeBudgetBytes = size_t{128} << 20;
// Behind the frames the GL thread takes a few pictures a frame, so a long lead would only add to the
// memory the table already takes: little more than one large sheet waits.
constexpr size_t kBackgroundBudgetBytes = size_t{32} << 20;

// A frame's share of the uploads of pictures no frame has asked for yet: the intro's frames keep to
// their refresh while the rest of the table goes up behind them.
constexpr std::chrono::milliseconds kFrameUploadBudget{4};

// The texture list's pictures being decoded, from early in start-up until BeginTextureList takes them.
std::unique_ptr<ImageDecodeQueue> textureDecoding;

// The list's slots from BeginTextureList on: which still wait for their picture, the name reserved for
// each, and what the slot held before (kept when its picture fails).
struct TextureLoading {
    std::unique_ptr<ImageDecodeQueue> queue;
    std::vector<std::string> lines;
    std::vector<bool> pending;
    size_t pendingCount = 0;
    std::vector<unsigned int> previous;
    std::unordered_map<unsigned int, size_t> slotOf;
    bool inBackground = false;  // the frames have begun
};
TextureLoading loading;

// The whole list loaded behind the loading screen, decoded in list order from the start (benchmarks
// measure the start-up that way beside the one that ships).
bool everyTextureAtStartUp = false;

void DecodeInListOrder(ImageDecodeQueue& queue, const std::vector<bool>& pending)
{
    std::vector<size_t> inOrder;
    for (size_t slot = 0; slot < pending.size(); ++slot)
        if (pending[slot])
            inOrder.push_back(slot);
    queue.Prioritise(inOrder);
}

// The list as LoadTextureList reads it: every line, blank or not, one per slot, as many as there are
// slots. False when the file cannot be opened.
bool ReadTextureListLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream list(ContentPath(path));
    if (!list)
        return false;
    while (lines.size() < static_cast<size_t>(kTextureSlots) && list.peek() != std::char_traits<char>::eof()) {
        std::string line;
        std::getline(list, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(ContentPath(line));
    }
    return true;
}

// A line that names a file outside the content folder is never opened: its slot has no picture, as
// for a missing file. A blank line stays blank, and fails to decode as it always has.
bool LineRefused(const std::string& line) { return !line.empty() && !InsideContentFolder(line); }

// Uploads the slot's picture, leaving unit 0's binding as it was (a quad whose id stands for no
// texture draws with it), and lets go of the decoders once no slot waits.
void LoadSlot(size_t slot, DecodedImage image)
{
    loading.pending[slot] = false;
    --loading.pendingCount;
    const std::string& line = loading.lines[slot];
    Log::Verbose("Loading %s\n", line.c_str());
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    unsigned int texture = renderer.textures[slot];
    bool uploaded = false;
    if (LineRefused(line)) {
        Log::Error("Error: %s lies outside the content folder %s; it is not read\n", line.c_str(),
                   ContentFolder().c_str());
        ForgetReservation(texture);
    } else {
        uploaded = UploadDecoded(line, image, texture);
    }
    // A quad gathered with the reserved name this frame draws it as it would draw no texture.
    renderer.textures[slot] = uploaded ? texture : loading.previous[slot];
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (loading.pendingCount == 0)
        loading.queue.reset();
}

// What the decoders may open, slot by slot: the list's lines with the refused ones blanked.
std::vector<std::string> DecodablePaths(std::vector<std::string> lines)
{
    for (std::string& line : lines)
        if (LineRefused(line))
            line.clear();
    return lines;
}

}  // namespace

void BeginTextureDecoding()
{
    CancelTextureDecoding();
    std::vector<std::string> lines;
    if (!ReadTextureListLines(graphicsPaths.textureList, lines) || lines.empty())
        return;
    textureDecoding = std::make_unique<ImageDecodeQueue>(DecodablePaths(std::move(lines)), ImageDecodeWorkers(),
                                                         kDecodeBudgetBytes, TexelPacking());
    if (everyTextureAtStartUp)
        DecodeInListOrder(*textureDecoding, std::vector<bool>(textureDecoding->paths().size(), true));
}

void SetEveryTextureAtStartUp(bool loaded) { everyTextureAtStartUp = loaded; }

void CancelTextureDecoding()
{
    textureDecoding.reset();
    loading = TextureLoading{};
}

bool BeginTextureList()
{
    loading = TextureLoading{};
    std::vector<std::string> lines;
    if (!ReadTextureListLines(graphicsPaths.textureList, lines)) {
        CancelTextureDecoding();
        Log::Error("Could not read .. / Quorlin / json files / texture_paths.txt\n");
        return false;
    }
    if (lines.empty()) {
        CancelTextureDecoding();
        Log::Error("No textures loaded: the texture list %s has no lines\n", graphicsPaths.textureList.c_str());
        return false;
    }
    // Decoding began with start-up; a list that has changed since (or was never begun) starts afresh.
    std::vector<std::string> paths = DecodablePaths(lines);
    if (!textureDecoding || textureDecoding->paths() != paths || textureDecoding->packs() != TexelPacking())
        textureDecoding = std::make_unique<ImageDecodeQueue>(std::move(paths), ImageDecodeWorkers(), kDecodeBudgetBytes,
                                                             TexelPacking());
    loading.queue = std::move(textureDecoding);
    loading.pending.assign(lines.size(), true);
    loading.pendingCount = lines.size();
    loading.lines = std::move(lines);
    loading.previous.assign(renderer.textures, renderer.textures + loading.lines.size());
    for (size_t slot = 0; slot < loading.lines.size(); ++slot) {
        renderer.textures[slot] = ReserveTexture();
        loading.slotOf[renderer.textures[slot]] = slot;
    }
    return true;
}

bool EveryTextureAtStartUp() { return everyTextureAtStartUp; }

void DecodeRestInListOrder()
{
    if (!loading.queue)
        return;
    // Taken in list order, so decoded in list order too, the lead the budget allows ahead.
    loading.queue->SetBudget(kDecodeBudgetBytes);
    DecodeInListOrder(*loading.queue, loading.pending);
}

// The first slot still waiting for its picture, uploaded (waiting for its decoding).
void LoadNextInListOrder()
{
    for (size_t slot = 0; slot < loading.pending.size() && loading.queue; ++slot)
        if (loading.pending[slot]) {
            LoadSlot(slot, loading.queue->Take(slot));
            return;
        }
}

bool TexturesPending() { return loading.pendingCount > 0; }

void UploadReadyTextures()
{
    if (!loading.queue)
        return;
    if (!loading.inBackground) {
        // From the first frame on, the peak is the table's own plus what waits beside it.
        loading.queue->SetBudget(kBackgroundBudgetBytes);
        loading.queue->BeginLargestFirst();
        loading.inBackground = true;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    size_t slot = 0;
    DecodedImage image;
    while (Clock::now() - start < kFrameUploadBudget && loading.queue && loading.queue->TakeAnyReady(slot, image))
        LoadSlot(slot, std::move(image));
}

void UploadTexturesNow(const unsigned int* textures, size_t count)
{
    if (loading.pendingCount == 0)
        return;
    std::vector<size_t> slots;
    for (size_t i = 0; i < count; ++i) {
        const auto found = loading.slotOf.find(textures[i]);
        if (found != loading.slotOf.end() && loading.pending[found->second])
            slots.push_back(found->second);
    }
    if (slots.empty())
        return;
    // All of them to the decoders first, so they are decoded side by side while this thread waits.
    loading.queue->Prioritise(slots);
    for (size_t slot : slots)
        if (loading.pendingCount > 0 && loading.pending[slot])
            LoadSlot(slot, loading.queue->Take(slot));
}

unsigned int SlotTexture(int slot)
{
    if (slot < 0 || slot >= kTextureSlots)
        return 0;
    UploadTexturesNow(&renderer.textures[slot], 1);
    return renderer.textures[slot];
}
