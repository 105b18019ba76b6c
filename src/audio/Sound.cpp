#include "audio/Sound.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include <imgui.h>
#include <json/json.h>

#include "audio/AudioSystem.h"
#include "framework/Log.h"
#include "objects/JsonRead.h"

namespace {

constexpr int kStringBufferSize = 50;  // the editor list reads each strings-bank entry into this much

// A handle printed the way the log has always shown it: a never-set one as "(nil)".
const void* PrintableHandle(Studio::HandleId id)
{
    // Generation 1 with index 5 prints as 0x100000005. The generation is widened before the shift,
    // and the shift by 32 needs a 64-bit pointer type.
    const std::uintptr_t bits = id.generation == 0 ? 0 : (std::uintptr_t{id.generation} << 32) | id.index;
    return reinterpret_cast<const void*>(bits);
}

// A text shorter than the prefix does not match, since its terminator already differs: "bus" fails
// against "bus:/".
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The path as a save writes it and a reload reads it back: the writer turns bytes that are not UTF-8 into
// U+FFFD and ends at a NUL. Holding that form keeps the paths in the order the save has them, so a level
// saved, reloaded and saved again reads the same.
std::string AsSaved(const std::string& path)
{
    Json::Value value;
    std::string errors;
    if (JsonRead::ParseText(Json::valueToQuotedString(path.c_str()), value, errors) && value.isString())
        return value.asString();
    return path;
}

}  // namespace

void Sound::Load_Sound(const char* path)
{
    if (!path)
        return;
    Studio::EventDescription event;
    std::string label = std::string("Load_Sound: Get Event \"") + path + "\" failed";
    Audio_Check(label.c_str(), StudioSystem.getEvent(path, &event));
    events.emplace(path, event);  // an entry that exists stays untouched
}

void Sound::Unload_Sound(const char* path)
{
    if (!path)
        return;
    auto found = events.find(path);
    if (found == events.end())
        return;
    // An event never found has no instances to release; its absence was reported when it was looked up.
    if (found->second.isValid())
        Audio_Check("Unload_Sound(str): release all Instances", found->second.releaseAllInstances());
    events.erase(found);
}

void Sound::Unload_Sound()
{
    if (events.empty())
        return;
    if (events.begin()->second.isValid())
        Audio_Check("Unload_Sound(str): release all Instances", events.begin()->second.releaseAllInstances());
    events.erase(events.begin());
}

void Sound::StartInstance(const std::string& path, Studio::EventDescription event, bool keep, const char* createLabel,
                          const char* startLabel, const char* releaseLabel)
{
    Log::Verbose("%s: %p\n", path.c_str(), PrintableHandle(event.id));
    // An event that was never found (its bank missing or broken) was reported when it was looked up;
    // every later play of it would only repeat that news.
    if (!event.isValid())
        return;
    Studio::EventInstance instance;
    Audio_Check(createLabel, event.createInstance(&instance));
    Audio_Check(startLabel, instance.start());
    if (keep) {
        // the previous held instance plays on, out of reach
        heldInstance = instance;
    } else {
        Audio_Check(releaseLabel, instance.release());
    }
}

void Sound::Play_Sound(const char* path, bool keep)
{
    if (!path)
        return;
    auto found = events.find(path);
    if (found == events.end())
        return;
    StartInstance(found->first, found->second, keep, "Play_Sound(str): create instance", "Play_Sound(str): start",
                  "Play_Sound(str): Release");
}

void Sound::Play_Sound()
{
    if (events.empty())
        return;
    StartInstance(events.begin()->first, events.begin()->second, false, "Play_Sound: create instance",
                  "Play_Sound: start", "Play_Sound: Release");
}

void Sound::Stop_Sound()
{
    // Nothing held, or the held instance already freed by an unload: there is nothing to stop.
    if (!Holding())
        return;
    Audio_Check("Stop_Sound: stop", heldInstance.stop(Studio::StopMode::Immediate));
}

bool Sound::Holding() const { return heldInstance.isValid(); }

std::unique_ptr<Component> Sound::Clone() const
{
    auto copy = std::make_unique<Sound>();
    copy->owner = owner;
    copy->reserved = reserved;
    for (const auto& entry : events) {
        Studio::EventDescription event;
        const Studio::Result found = StudioSystem.getEvent(entry.first.c_str(), &event);
        // A path the original could not find either was reported then: each copy (every shot, every
        // spawned enemy) would say it again.
        if (entry.second.isValid() || found == Studio::ResultCode::Ok) {
            std::string label = "copy constructor: get event \"" + entry.first + "\" failed";
            Audio_Check(label.c_str(), found);
        }
        copy->events.emplace(entry.first, event);
    }
    return copy;
}

void Sound::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    // The block starts with a comma because it follows another member; with no events even that
    // comma must stay out.
    if (events.empty())
        return;
    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(n, '\t') : std::string(); };
    out << "," << nl << t(3) << "\"Sound\": [" << nl;
    size_t written = 0;
    for (const auto& entry : events) {
        // quoted with escapes, so a path read from a file with a quote in it cannot break the saved level
        out << t(4) << Json::valueToQuotedString(entry.first.c_str());
        // With three entries, commas follow the first and second only.
        if (++written < events.size())
            out << ",";
        out << nl;
    }
    out << t(3) << "]";
}

void Sound::ReadJson(const Json::Value& block)
{
    if (!block.isArray()) {
        Log::Error("Sound: the \"Sound\" block is not a list of event paths; ignored\n");
        return;
    }
    for (const Json::Value& path : block) {
        // A path the component holds stays as it is, so it is not looked up again: a level's block repeats
        // the paths its object took from the archetype, whose lookup has said what there was to say.
        if (!path.isString()) {
            Log::Error("Sound: an entry of the \"Sound\" block is not a path; skipped\n");
            continue;
        }
        const std::string saved = AsSaved(path.asString());
        if (!events.count(saved))
            Load_Sound(saved.c_str());
    }
}

std::vector<std::string> StringsBankEventPaths()
{
    int count = 0;
    StringsBank.getStringCount(&count);
    Log::Verbose("%d\n", count);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char path[kStringBufferSize] = {};
        StringsBank.getStringInfo(i, path, sizeof path, nullptr);
        if (!StartsWith(path, "bus:/") && !StartsWith(path, "bank:/"))
            paths.push_back(path);
    }
    return paths;
}

void Sound::DrawEditorPanel()
{
    if (!ImGui::TreeNode("Sound"))
        return;

    if (ImGui::Button("Add Sound - NI")) {
        Log::Verbose("Add sound\n");
        ImGui::OpenPopup("Add Sound list");
    }
    if (ImGui::BeginPopup("Add Sound list")) {
        for (const std::string& path : StringsBankEventPaths()) {
            if (ImGui::Selectable(path.c_str())) {
                Load_Sound(path.c_str());
                break;
            }
        }
        ImGui::EndPopup();
    }

    if (ImGui::Button("Remove Sound - NI")) {
        Log::Verbose("Remove sound\n");
        ImGui::OpenPopup("Remove Sound list");
    }
    if (ImGui::BeginPopup("Remove Sound list")) {
        for (const auto& entry : events) {
            if (ImGui::Selectable(entry.first.c_str())) {
                std::string path = entry.first;  // the entry goes away with the unload
                Unload_Sound(path.c_str());
                break;
            }
        }
        ImGui::EndPopup();
    }

    ImGui::BeginChild("Events", ImVec2(0, 0), true);
    for (const auto& entry : events)
        ImGui::Text("%s", entry.first.c_str());
    ImGui::EndChild();

    ImGui::TreePop();
}
