#include "editor/EditorHistory.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include <json/json.h>

#include "framework/Log.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/ComponentFactory.h"
#include "objects/JsonRead.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"

namespace {

// Nine significant digits give every float back exactly.
std::string BlockText(const Component& component)
{
    std::ostringstream out;
    out.precision(9);
    component.WriteJson(out, false, false);
    return out.str();
}

int ArchetypeOf(int typeId) { return typeId - 1; }

bool HasArchetype(int typeId)
{
    return ArchetypeTable && ArchetypeOf(typeId) >= 0 && ArchetypeOf(typeId) < kArchetypeCount;
}

// A component as a freshly loaded object of this type would have it before its file block is read.
std::unique_ptr<Component> FreshComponent(int typeId, int type)
{
    if (HasArchetype(typeId)) {
        if (const Component* pattern = ArchetypeTable[ArchetypeOf(typeId)].FindComponent(type))
            return pattern->Clone();
    }
    return CreateComponent(type);
}

// A block is written as ",\"Key\": {...}"; read back as the one member of an object.
void ReadBlockInto(GameObject& object, const std::string& text)
{
    if (text.size() < 2 || text[0] != ',')
        return;
    const std::string document = "{" + text.substr(1) + "}";
    Json::Value parsed;
    std::string errors;
    // A block nested too deep for JsonCpp is skipped like a broken one.
    if (!JsonRead::ParseText(document, parsed, errors) || !parsed.isObject()) {
        Log::Error("Editor: a component block could not be read back (%s); skipped\n", errors.c_str());
        return;
    }
    for (const std::string& key : parsed.getMemberNames())
        ReadComponentBlock(object, key, parsed[key]);
}

}  // namespace

bool ObjectSnapshot::operator==(const ObjectSnapshot& other) const
{
    for (int i = 0; i < 4; ++i) {
        if (color[i] != other.color[i])
            return false;
    }
    return typeId == other.typeId && textureId == other.textureId && layer == other.layer && fadeOut == other.fadeOut &&
           fadeIn == other.fadeIn && fadeSettingDelay == other.fadeSettingDelay && name == other.name &&
           blocks == other.blocks;
}

ObjectSnapshot TakeSnapshot(const GameObject& object)
{
    ObjectSnapshot s;
    s.typeId = object.typeId;
    s.textureId = object.textureId;
    s.layer = object.layer;
    s.color[0] = object.color.r;
    s.color[1] = object.color.g;
    s.color[2] = object.color.b;
    s.color[3] = object.color.a;
    s.fadeOut = object.fadeOut;
    s.fadeIn = object.fadeIn;
    s.fadeSettingDelay = object.fadeSettingDelay;
    if (const Name* name = object.Find<Name>())
        s.name = name->name;
    for (const auto& entry : *object.components)
        s.blocks[entry.first] = entry.first == ComponentType::Name ? std::string() : BlockText(*entry.second);
    return s;
}

namespace {

// Makes the object match target in what differs from source; with no source, in everything. Steps
// turn only what they changed, so the world's own motion since (a moved Transform) is not thrown back.
void ApplyChange(const ObjectSnapshot& target, const ObjectSnapshot* source, GameObject& object)
{
    auto changed = [source](auto member) { return !source || member(*source); };
    if (changed([&](const ObjectSnapshot& s) { return s.typeId != target.typeId; }))
        object.typeId = target.typeId;
    if (changed([&](const ObjectSnapshot& s) { return s.textureId != target.textureId; }))
        object.textureId = target.textureId;
    if (changed([&](const ObjectSnapshot& s) { return s.layer != target.layer; }))
        object.layer = target.layer;
    if (changed([&](const ObjectSnapshot& s) {
            return !std::equal(std::begin(s.color), std::end(s.color), std::begin(target.color));
        }))
        object.color = Rgba{target.color[0], target.color[1], target.color[2], target.color[3]};
    if (changed([&](const ObjectSnapshot& s) {
            return s.fadeOut != target.fadeOut || s.fadeIn != target.fadeIn ||
                   s.fadeSettingDelay != target.fadeSettingDelay;
        })) {
        object.fadeOut = target.fadeOut;
        object.fadeIn = target.fadeIn;
        object.fadeSettingDelay = target.fadeSettingDelay;
    }

    std::vector<int> surplus;
    for (const auto& entry : *object.components) {
        const bool wanted = target.blocks.count(entry.first) != 0;
        const bool known = !source || source->blocks.count(entry.first) != 0;
        if (!wanted && known)
            surplus.push_back(entry.first);
    }
    for (int type : surplus)
        object.RemoveComponent(type);

    for (const auto& entry : target.blocks) {
        if (source) {
            auto was = source->blocks.find(entry.first);
            if (was != source->blocks.end() && was->second == entry.second && object.FindComponent(entry.first))
                continue;
        }
        const Component* current = object.FindComponent(entry.first);
        // Components without a block cannot be described; they are kept as they are.
        if (current && (entry.second.empty() || BlockText(*current) == entry.second))
            continue;
        std::unique_ptr<Component> fresh = FreshComponent(target.typeId, entry.first);
        if (!fresh)
            continue;
        object.AddComponent(std::move(fresh));
        ReadBlockInto(object, entry.second);
    }
    if (changed([&](const ObjectSnapshot& s) { return s.name != target.name; })) {
        if (Name* name = object.Find<Name>())
            name->Set(target.name);
    }
}

}  // namespace

void ApplySnapshot(const ObjectSnapshot& snapshot, GameObject& object) { ApplyChange(snapshot, nullptr, object); }

GameObject* RebuildObject(const ObjectSnapshot& snapshot)
{
    GameObject* object = nullptr;
    if (HasArchetype(snapshot.typeId)) {
        object = CreateObject(ArchetypeOf(snapshot.typeId));
        if (!object)
            return nullptr;
    } else {
        object = AllocateObject();
        if (!object)
            return nullptr;
        object->DeleteAllComponents();
        object->GetComponent(ComponentType::Name);
        object->GetComponent(ComponentType::Transform);
    }
    ApplySnapshot(snapshot, *object);
    if (ArchetypeOf(snapshot.typeId) == ObjectType::Player && !PlayerObject)
        PlayerObject = object;
    return object;
}

namespace {

// Steps name objects by a key of their own rather than by record, because undoing a removal brings the
// object back in whatever record is free.
struct Step {
    int key = 0;
    int serial = 0;  // unique to the step, for telling where the saved world stands
    int group = 0;   // steps of one group (not 0) are undone and redone together
    bool hasBefore = false;
    bool hasAfter = false;
    ObjectSnapshot before;
    ObjectSnapshot after;
};

struct History {
    std::deque<Step> undo;
    std::vector<Step> redo;
    std::map<int, GameObject*> objects;
    std::map<const GameObject*, int> keys;
    int nextKey = 1;
    int nextSerial = 1;
    int nextGroup = 1;
    int openGroup = 0;  // the group new steps join, 0 for none
    int groupDepth = 0;
    bool recording = true;
    // The newest undo step's serial when the world was last saved (0: no step), and the serial of the
    // newest step dropped off the bottom, which stands for the world under the oldest step kept.
    int savedSerial = 0;
    int droppedSerial = 0;
    // The open panel edit: the object and how it was before the edit began.
    GameObject* editObject = nullptr;
    ObjectSnapshot editBefore;
    bool editChanged = false;
    // Taken by BeginPanelEdit for the frame's panels.
    GameObject* frameObject = nullptr;
    ObjectSnapshot frameBefore;
};

History& TheHistory()
{
    static History history;
    return history;
}

// A record that the game freed, or that now holds another object, no longer answers to its key.
bool StillThere(const GameObject* object, const ObjectSnapshot& expected)
{
    if (!object || object->typeId == -1)
        return false;
    const Name* name = object->Find<Name>();
    return object->typeId == expected.typeId && name && expected.name == name->name;
}

int KeyFor(GameObject* object)
{
    History& h = TheHistory();
    auto found = h.keys.find(object);
    if (found != h.keys.end() && h.objects[found->second] == object)
        return found->second;
    const int key = h.nextKey++;
    h.keys[object] = key;
    h.objects[key] = object;
    return key;
}

void Bind(int key, GameObject* object)
{
    History& h = TheHistory();
    GameObject* old = h.objects[key];
    if (old)
        h.keys.erase(old);
    h.objects[key] = object;
    if (object)
        h.keys[object] = key;
}

void Push(Step step)
{
    History& h = TheHistory();
    step.serial = h.nextSerial++;
    step.group = h.openGroup;
    h.undo.push_back(std::move(step));
    while (h.undo.size() > static_cast<size_t>(kHistoryDepth)) {
        h.droppedSerial = h.undo.front().serial;
        h.undo.pop_front();
    }
    h.redo.clear();
}

void CloseEdit()
{
    History& h = TheHistory();
    if (h.editObject && h.editChanged && h.editObject->typeId != -1) {
        Step step;
        step.key = KeyFor(h.editObject);
        step.hasBefore = step.hasAfter = true;
        step.before = h.editBefore;
        step.after = TakeSnapshot(*h.editObject);
        if (step.before != step.after)
            Push(std::move(step));
    }
    h.editObject = nullptr;
    h.editChanged = false;
}

// Moves the object of a step from one side to the other; false when the object is gone.
bool Turn(const Step& step, bool toBefore)
{
    const bool hasTarget = toBefore ? step.hasBefore : step.hasAfter;
    const ObjectSnapshot& target = toBefore ? step.before : step.after;
    const bool hasSource = toBefore ? step.hasAfter : step.hasBefore;
    const ObjectSnapshot& source = toBefore ? step.after : step.before;
    History& h = TheHistory();
    GameObject* object = h.objects[step.key];
    if (hasSource && !StillThere(object, source))
        return false;
    if (!hasTarget) {
        DestroyObject(object);
        Bind(step.key, nullptr);
    } else if (hasSource) {
        ApplyChange(target, &source, *object);
    } else {
        // A full pool has no record to bring the object back in: the step stays undone.
        GameObject* rebuilt = RebuildObject(target);
        if (!rebuilt)
            return false;
        Bind(step.key, rebuilt);
    }
    return true;
}

}  // namespace

void RecordAdded(GameObject* object)
{
    if (!object || !TheHistory().recording)
        return;
    CloseEdit();
    Step step;
    step.key = KeyFor(object);
    step.hasAfter = true;
    step.after = TakeSnapshot(*object);
    Push(std::move(step));
}

void RecordRemoved(GameObject* object)
{
    if (!object || !TheHistory().recording)
        return;
    CloseEdit();
    Step step;
    step.key = KeyFor(object);
    step.hasBefore = true;
    step.before = TakeSnapshot(*object);
    Push(std::move(step));
}

void RecordEdit(GameObject* object, const ObjectSnapshot& before)
{
    if (!object || !TheHistory().recording)
        return;
    CloseEdit();
    Step step;
    step.key = KeyFor(object);
    step.hasBefore = step.hasAfter = true;
    step.before = before;
    step.after = TakeSnapshot(*object);
    // Made inside the object's panels, the change is this step's alone, not also the panels'.
    History& h = TheHistory();
    if (h.frameObject == object)
        h.frameBefore = step.after;
    if (step.before != step.after)
        Push(std::move(step));
}

void BeginPanelEdit(GameObject* object)
{
    History& h = TheHistory();
    if (!h.recording)
        return;
    h.frameObject = object;
    h.frameBefore = TakeSnapshot(*object);
}

void EndPanelEdit(GameObject* object)
{
    History& h = TheHistory();
    if (h.frameObject != object)
        return;
    h.frameObject = nullptr;
    if (object->typeId == -1 || TakeSnapshot(*object) == h.frameBefore)
        return;
    if (h.editObject != object) {
        CloseEdit();
        h.editObject = object;
        h.editBefore = h.frameBefore;
    }
    h.editChanged = true;
}

void CloseEditsWhenIdle(bool widgetHeld)
{
    if (!widgetHeld)
        CloseEdit();
}

namespace {

// Takes back (or does again) the newest step of the list and the rest of its group; steps whose object
// the game has since removed are passed over, and the next step is tried until one turns.
template <typename From, typename To>
bool TurnNewest(From& from, To& to, bool toBefore)
{
    while (!from.empty()) {
        const int group = from.back().group;
        bool turned = false;
        do {
            Step step = std::move(from.back());
            from.pop_back();
            if (Turn(step, toBefore)) {
                to.push_back(std::move(step));
                turned = true;
            }
        } while (group != 0 && !from.empty() && from.back().group == group);
        if (turned)
            return true;
    }
    return false;
}

}  // namespace

bool Undo()
{
    CloseEdit();
    History& h = TheHistory();
    return TurnNewest(h.undo, h.redo, true);
}

bool Redo()
{
    CloseEdit();
    History& h = TheHistory();
    return TurnNewest(h.redo, h.undo, false);
}

void BeginHistoryGroup()
{
    History& h = TheHistory();
    if (h.groupDepth++ == 0) {
        CloseEdit();
        h.openGroup = h.nextGroup++;
    }
}

void EndHistoryGroup()
{
    History& h = TheHistory();
    if (h.groupDepth > 0 && --h.groupDepth == 0)
        h.openGroup = 0;
}

void SetHistoryRecording(bool on)
{
    History& h = TheHistory();
    if (!on)
        CloseEdit();
    h.recording = on;
    h.frameObject = nullptr;
}

bool HistoryRecording() { return TheHistory().recording; }

void RebindHistory(const std::map<GameObject*, GameObject*>& moved)
{
    History& h = TheHistory();
    h.keys.clear();
    for (auto& [key, object] : h.objects) {
        const auto found = moved.find(object);
        object = found == moved.end() ? nullptr : found->second;
        if (object)
            h.keys[object] = key;
    }
    h.editObject = nullptr;
    h.editChanged = false;
    h.frameObject = nullptr;
}

namespace {

int NewestSerial()
{
    const History& h = TheHistory();
    return h.undo.empty() ? h.droppedSerial : h.undo.back().serial;
}

}  // namespace

void MarkSaved()
{
    CloseEdit();
    TheHistory().savedSerial = NewestSerial();
}

bool HasUnsavedChanges()
{
    const History& h = TheHistory();
    return (h.editObject && h.editChanged) || NewestSerial() != h.savedSerial;
}

namespace {

// Steps of one group count once: they are undone together.
template <typename Steps>
int Units(const Steps& steps)
{
    int units = 0;
    int lastGroup = 0;
    for (const Step& step : steps) {
        units += step.group == 0 || step.group != lastGroup;
        lastGroup = step.group;
    }
    return units;
}

}  // namespace

int UndoCount() { return Units(TheHistory().undo); }
int RedoCount() { return Units(TheHistory().redo); }

void ClearHistory()
{
    History& h = TheHistory();
    h.undo.clear();
    h.redo.clear();
    h.objects.clear();
    h.keys.clear();
    h.editObject = nullptr;
    h.editChanged = false;
    h.frameObject = nullptr;
    h.savedSerial = h.droppedSerial = 0;
    h.openGroup = h.groupDepth = 0;
}
