/*
 * Keeps the set of selected objects and carries out the edits made on it: delete, duplicate, copy
 * and paste. The members are bare pointers into the object pool, so they are checked for life
 * whenever the selection is read, and the last one is the primary. Group edits work on a copy of
 * the list, wrap their changes in one history group, then set the new selection and report on the
 * message line. Copied text is in the saved level form, and PasteText reads that form back. The
 * sprite geometry here serves the box selection.
 */
#include "editor/EditorSelection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <SDL.h>
#include <json/json.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorMessage.h"
#include "framework/Log.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "ui/UiVisibility.h"

bool snapToGrid = false;

namespace {

std::vector<GameObject*> members;
// Separate from the selection: it holds until SetListOpenRequest or OpenInList replaces it.
GameObject* openRequest = nullptr;

// A typeId of -1 marks a record whose object is gone. Objects without a Name component are left
// out too, so they never enter the selection.
bool Live(const GameObject* object)
{
    return object && object->typeId != -1 && object->FindComponent(ComponentType::Name);
}

// Keeps the order of the remaining members, so when the primary goes, the member added before it
// takes its place.
void Prune()
{
    members.erase(std::remove_if(members.begin(), members.end(), [](GameObject* o) { return !Live(o); }),
                  members.end());
}

// The extent of the points along the axis.
void Project(const std::vector<Vector>& points, float ax, float ay, float* low, float* high)
{
    *low = FLT_MAX;
    *high = -FLT_MAX;
    for (const Vector& p : points) {
        const float d = p.x * ax + p.y * ay;
        *low = std::min(*low, d);
        *high = std::max(*high, d);
    }
}

// Gives "1 object", "0 objects" and "3 objects".
std::string Plural(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// A list of objects, each an object whose "Components", where it has them, are an object too.
bool IsLevelFragment(const Json::Value& root, std::string* why)
{
    // An empty list is refused here as well, since pasting it would add nothing.
    if (!root.isArray() || root.empty()) {
        *why = "it is not a list of level objects";
        return false;
    }
    for (const Json::Value& element : root) {
        // isObject comes first because jsoncpp's isMember may not be asked of a number, string or
        // list.
        if (!element.isObject() || !element.isMember("Components") || !element["Components"].isObject()) {
            *why = "an element of its list is not a level object";
            return false;
        }
    }
    return true;
}

}  // namespace

// The result refers to the selection itself and changes with it. Code that alters the selection
// while looping must copy it first, as DeleteSelection does.
const std::vector<GameObject*>& SelectedObjects()
{
    Prune();
    return members;
}

bool IsSelected(const GameObject* object)
{
    return Live(object) && std::find(members.begin(), members.end(), object) != members.end();
}

// The argument must not be the reference SelectedObjects returns, because the members are cleared
// before it is read. Dead, unnamed and repeated objects are skipped; a repeat keeps its first
// place, so A, B, A becomes A, B.
void SetSelection(const std::vector<GameObject*>& objects)
{
    members.clear();
    for (GameObject* object : objects) {
        if (Live(object) && std::find(members.begin(), members.end(), object) == members.end())
            members.push_back(object);
    }
}

// A newcomer goes to the back, the place SelectedObject reads as primary.
void ToggleSelected(GameObject* object)
{
    if (!Live(object))
        return;
    const auto found = std::find(members.begin(), members.end(), object);
    if (found != members.end())
        members.erase(found);
    else
        members.push_back(object);
}

// The corners of the box may come in either order, so a drag in any direction works.
bool SpriteTouchesBox(const GameObject& object, const Vector& cornerA, const Vector& cornerB)
{
    const std::vector<Vector> sprite = SpriteCorners(object);
    if (sprite.size() != 4)
        return false;
    const std::vector<Vector> box{Vector(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y), 1.0f),
                                  Vector(std::max(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y), 1.0f),
                                  Vector(std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y), 1.0f),
                                  Vector(std::min(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y), 1.0f)};
    // Two convex quads overlap unless one of their edge directions separates them.
    float axes[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    // Two edges are enough, as opposite sides of the sprite are parallel. Turning the edge (x, y)
    // into (-y, x) gives the direction across it; the box's own directions are the two fixed axes
    // above.
    for (int k = 0; k < 2; ++k) {
        axes[2 + k][0] = -(sprite[k + 1].y - sprite[k].y);
        axes[2 + k][1] = sprite[k + 1].x - sprite[k].x;
    }
    for (const auto& axis : axes) {
        // A sprite with no width or height has an edge of length zero, which gives no direction to
        // test.
        if (axis[0] == 0.0f && axis[1] == 0.0f)
            continue;
        float low1, high1, low2, high2;
        Project(sprite, axis[0], axis[1], &low1, &high1);
        Project(box, axis[0], axis[1], &low2, &high2);
        // Strict comparisons, so shapes that merely touch count as overlapping: extents 0 to 40
        // and 40 to 80 are not separated.
        if (high1 < low2 || high2 < low1)
            return false;
    }
    return true;
}

std::vector<GameObject*> ObjectsInBox(const Vector& cornerA, const Vector& cornerB)
{
    std::vector<GameObject*> found;
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        // Only layers 1 to 6 can be picked; objects on other layers are passed over even when
        // their sprite lies in the box.
        if (!Live(&object) || object.layer < 1 || object.layer > 6)
            continue;
        // What the draw pass leaves out cannot be touched on the screen.
        if (object.typeId == TypeIdOf(ObjectType::UIElement) && UiElementHidden(object))
            continue;
        if (SpriteTouchesBox(object, cornerA, cornerB))
            found.push_back(&object);
    }
    return found;
}

void DeleteSelection()
{
    // A copy, because each removal takes its object out of the selection.
    const std::vector<GameObject*> doomed = SelectedObjects();
    if (doomed.empty())
        return;
    BeginHistoryGroup();
    for (GameObject* object : doomed)
        RemoveEditorObject(object);
    EndHistoryGroup();
    SetSelection({});
    ShowEditorMessage("Deleted " + Plural(doomed.size(), "object"), false);
}

void DuplicateSelection()
{
    const std::vector<GameObject*> originals = SelectedObjects();
    if (originals.empty())
        return;
    std::vector<GameObject*> copies;
    BeginHistoryGroup();
    for (GameObject* object : originals) {
        if (GameObject* copy = DuplicateObject(object))
            copies.push_back(copy);
    }
    EndHistoryGroup();
    // The copies become the selection, so a second Ctrl+D copies the copies, one more grid step along.
    if (!copies.empty())
        OpenInList(copies.back());
    SetSelection(copies);
}

// An empty result means failure, and *why then holds the reason; CopySelection relies on this.
std::string SelectionText(std::string* why)
{
    std::vector<const GameObject*> chosen;
    // Record order, as a save writes them, whatever order they were picked in.
    for (int i = 0; i < Pool.liveCount; ++i) {
        if (IsSelected(&Pool.records[i]))
            chosen.push_back(&Pool.records[i]);
    }
    if (chosen.empty()) {
        *why = "nothing is selected";
        return "";
    }
    std::string text;
    if (!SavedFormOf(chosen, &text, why))
        return "";
    return text;
}

void CopySelection()
{
    std::string why;
    const std::string text = SelectionText(&why);
    if (text.empty()) {
        ShowEditorMessage("Nothing copied: " + why, true);
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        const std::string line = std::string("Nothing copied: the clipboard refused the text (") + SDL_GetError() + ")";
        Log::Error("Editor: %s\n", line.c_str());
        ShowEditorMessage(line, true);
        return;
    }
    ShowEditorMessage("Copied " + Plural(SelectedObjects().size(), "object"), false);
}

// Text refused by one of the checks leaves the world and the selection as they were. When the
// checks pass but no object can be made, the result is empty and *why is not set here.
std::vector<GameObject*> PasteText(const std::string& text, const Vector& at, std::string* why)
{
    // Tested before parsing, so oversized text never reaches the parser. The shift turns bytes
    // into MiB: 4194304 >> 20 is 4.
    if (text.size() > kMostPastedBytes) {
        *why = "the text is longer than " + std::to_string(kMostPastedBytes >> 20) + " MiB";
        return {};
    }
    Json::Value root;
    std::string errors;
    if (!JsonRead::ParseText(text, root, errors)) {
        *why = "it is not a level fragment";
        return {};
    }
    if (!IsLevelFragment(root, why))
        return {};
    const int count = static_cast<int>(root.size());
    if (count > kMostPastedObjects) {
        *why = "it holds more than " + std::to_string(kMostPastedObjects) + " objects";
        return {};
    }
    // The level's own reserve stays free for what play makes.
    if (count > RecordsLeft() - kLevelRecordReserve) {
        *why = "the object pool has no room for " + Plural(static_cast<size_t>(count), "object");
        return {};
    }
    const std::vector<GameObject*> made = AddLevelObjects(root, "the clipboard");
    // The fragment's middle (the box round its positions) goes to the point.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (GameObject* object : made) {
        if (const Transform* t = object->Find<Transform>()) {
            minX = std::min(minX, t->position.x);
            maxX = std::max(maxX, t->position.x);
            minY = std::min(minY, t->position.y);
            maxY = std::max(maxY, t->position.y);
        }
    }
    // False when no object made has a Transform: the limits then still hold their starting values,
    // and there is nothing to move.
    if (minX <= maxX) {
        Vector target(at.x, at.y, 1.0f);
        if (snapToGrid)
            target = SnapToGrid(target);
        // One shift for all objects keeps their arrangement. With x positions 100 and 300 the
        // middle is 200; pasting at 500 shifts both by 300, to 400 and 600. While snapping, 500
        // first becomes 520, so the middle lands on the grid and the single objects need not.
        const float dx = target.x - (minX + maxX) * 0.5f;
        const float dy = target.y - (minY + maxY) * 0.5f;
        for (GameObject* object : made) {
            if (Transform* t = object->Find<Transform>()) {
                t->position.x += dx;
                t->position.y += dy;
                t->Update();
            }
        }
    }
    // Recorded after the move, in one group, so a single undo step covers the whole paste.
    BeginHistoryGroup();
    for (GameObject* object : made)
        RecordAdded(object);
    EndHistoryGroup();
    if (!made.empty())
        OpenInList(made.back());
    // Must follow OpenInList, which narrows the selection to the one object it opens.
    SetSelection(made);
    return made;
}

void PasteClipboard(const Vector& at)
{
    std::string text;
    if (char* clipboard = SDL_GetClipboardText()) {
        // The text is copied before SDL_free, since SDL hands its buffer to the caller to release.
        text = clipboard;
        SDL_free(clipboard);
    }
    std::string why;
    if (text.empty()) {
        ShowEditorMessage("Nothing pasted: the clipboard is empty", true);
        return;
    }
    const std::vector<GameObject*> made = PasteText(text, at, &why);
    if (made.empty()) {
        // An empty reason means the text was accepted but yielded no objects, so a general one is
        // given.
        const std::string line = "Nothing pasted: " + (why.empty() ? std::string("no object could be made") : why);
        Log::Error("Editor: %s\n", line.c_str());
        ShowEditorMessage(line, true);
        return;
    }
    ShowEditorMessage("Pasted " + Plural(made.size(), "object"), false);
}

// Halves round away from zero: 59 goes to 40, 60 to 80 and -60 to -80. The z value is kept.
Vector SnapToGrid(const Vector& position)
{
    return Vector(std::round(position.x / kGridStep) * kGridStep, std::round(position.y / kGridStep) * kGridStep,
                  position.z);
}

// Rebuilds the object from a snapshot, then fills in by Clone the components whose snapshot block
// is empty. Returns null when the rebuild fails, and callers skip such an object.
GameObject* DuplicateObject(GameObject* object)
{
    if (!object || object->typeId == -1)
        return nullptr;
    const ObjectSnapshot snapshot = TakeSnapshot(*object);
    GameObject* copy = RebuildObject(snapshot);
    if (!copy)
        return nullptr;
    // What a component cannot write to a block it can still copy of itself.
    for (const auto& entry : snapshot.blocks) {
        // A component with a written block came back with the rebuild, so cloning it too would add
        // it twice; Name is never cloned.
        if (!entry.second.empty() || entry.first == ComponentType::Name)
            continue;
        if (const Component* source = object->FindComponent(entry.first)) {
            if (std::unique_ptr<Component> clone = source->Clone())
                copy->AddComponent(std::move(clone));
        }
    }
    if (Transform* transform = copy->Find<Transform>()) {
        transform->position.x += kGridStep;
        transform->position.y += kGridStep;
    }
    // Comes last, after the clones are added and the copy is shifted.
    RecordAdded(copy);
    return copy;
}

// The order round the quad matters: SpriteTouchesBox takes neighbouring entries as the ends of an
// edge.
std::vector<Vector> SpriteCorners(const GameObject& object)
{
    const Transform* transform = object.Find<Transform>();
    if (!transform)
        return {};
    // The quad spans -1 to 1, drawn half a scale unit's size to each side of the position.
    const float half = kUnitsPerScale * 0.5f;
    const Matrix3 place = RotateScaleTranslate(transform->position.x, transform->position.y, transform->rotation,
                                               transform->scale.x * half, transform->scale.y * half);
    std::vector<Vector> corners;
    for (const auto& corner :
         {Vector(-1.0f, -1.0f, 1.0f), Vector(1.0f, -1.0f, 1.0f), Vector(1.0f, 1.0f, 1.0f), Vector(-1.0f, 1.0f, 1.0f)})
        corners.push_back(place * corner);
    return corners;
}

void RemoveEditorObject(GameObject* object)
{
    if (!object || object->typeId == -1)
        return;
    // Recorded while the object is still whole, before DestroyObject is called on it.
    RecordRemoved(object);
    // ToggleSelected would add an object that is not a member, hence the test.
    if (IsSelected(object))
        ToggleSelected(object);
    DestroyObject(object);
}

// Replaces the whole selection with this object, so a caller that wants several selected sets them
// afterwards.
void OpenInList(GameObject* object)
{
    openRequest = object;
    SelectObject(object);
}

GameObject* SelectedObject()
{
    const std::vector<GameObject*>& members = SelectedObjects();
    return members.empty() ? nullptr : members.back();
}

void SelectObject(GameObject* object)
{
    if (object)
        SetSelection({object});
    else
        SetSelection({});
}

GameObject* ListOpenRequest() { return openRequest; }

void SetListOpenRequest(GameObject* object) { openRequest = object; }
