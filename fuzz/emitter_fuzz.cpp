// Emitter blocks ("Particle Emitter"). The input is any JSON text: the root, when it is an object, and
// every block found under "Particle Emitter" or "ParticleSystem" inside it are read into an emitter on
// a live object, which then runs two frames (one that emits, one that moves what it emitted). Each
// emitter is written out and read back: the text must be plain JSON and read back to the same settings.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Wiring.h"
#include "framework/Renderer.h"
#include "objects/ObjectPool.h"
#include "particles/ParticleEmitter.h"

namespace {

// JsonCpp already stops nesting at 1000 levels; the search below stays far shallower than that.
void CollectBlocks(const Json::Value& value, int depth, std::vector<const Json::Value*>& blocks)
{
    if (depth > 64 || blocks.size() >= 16)
        return;
    if (value.isObject()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string key = it.name();
            if (key == "Particle Emitter" || key == "ParticleSystem")
                blocks.push_back(&*it);
            CollectBlocks(*it, depth + 1, blocks);
        }
    } else if (value.isArray()) {
        for (const Json::Value& element : value)
            CollectBlocks(element, depth + 1, blocks);
    }
}

std::string Written(const ParticleEmitter& emitter)
{
    std::ostringstream out;
    out << "{\"delet this\": {}";
    emitter.WriteJson(out, true, true);
    out << "}";
    return out.str();
}

void Check(const Json::Value& block)
{
    GameObject* object = AllocateObject();
    object->GetComponent(ComponentType::Name);
    object->GetComponent(ComponentType::Transform);
    auto* emitter = static_cast<ParticleEmitter*>(object->GetComponent(ComponentType::ParticleEmitter));
    if (!emitter)
        FuzzSupport::Fail("no emitter component", "the particle layer's components are not registered");
    emitter->ReadJson(block);

    const std::string first = Written(*emitter);
    Json::Value parsed;
    std::string errors;
    if (!FuzzSupport::ParseStrict(first, parsed, errors))
        FuzzSupport::Fail("a written emitter is not JSON", errors + "\n" + first);
    ParticleEmitter reread;
    reread.ReadJson(parsed["Particle Emitter"]);
    const std::string second = Written(reread);
    if (second != first)
        FuzzSupport::Fail("an emitter read back differs from the one written",
                          "first:\n" + first + "\nread back:\n" + second);

    emitter->StartEmitter();
    for (int frame = 0; frame < 2; ++frame)
        emitter->Update();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WireLayers();
    renderer.frameTimeMs = 1000.0 / 60.0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    const char* text = reinterpret_cast<const char*>(data);
    try {
        if (!reader->parse(text, text + size, &root, &errors))
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    std::vector<const Json::Value*> blocks;
    if (root.isObject())
        blocks.push_back(&root);
    CollectBlocks(root, 0, blocks);
    for (const Json::Value* block : blocks)
        Check(*block);
    ClearAllObjects();
    return 0;
}
