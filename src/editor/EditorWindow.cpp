/*
 * Builds the editor's window in every GUI frame and carries out what its controls ask for. The
 * object list walks the pool and lets the panels change the records in place, between
 * BeginPanelEdit and EndPanelEdit, while the functions that add or remove things record their own
 * steps in the history. Loading a level or starting a new one goes through a request, which
 * LoadDueLevel carries out once it is due. Both drop the history, the selection and the list's
 * open request before the world is replaced, because those refer to its objects.
 */
#include "editor/EditorWindow.h"

#include <cstdint>
#include <string>
#include <vector>

#include <imgui.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorNavigation.h"
#include "editor/EditorPlay.h"
#include "editor/EditorSaves.h"
#include "editor/EditorSelection.h"
#include "editor/EditorState.h"
#include "editor/EditorTools.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "ui/MenuState.h"

// Begin gets its address, so the window's close button clears it.
bool editorOpen = true;

namespace {

constexpr int kFullHealth = 10;

// Read when the list opens: each name is a file the list has read through.
std::vector<std::string> levelChoices;

// The record's index serves as the tree node's identity, so a node stays open while its label
// changes. The pointer is never followed.
void* RecordId(int index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }

void AddArchetypeList()
{
    if (!ImGui::BeginPopup("Add Arch List"))
        return;
    for (int i = 0; i < kArchetypeCount && ArchetypeTable; ++i) {
        const Name* name = ArchetypeTable[i].Find<Name>();
        // Names may repeat or be missing, so the index tells the items apart.
        ImGui::PushID(i);
        if (ImGui::Selectable(name ? name->name : "")) {
            AddArchetypeObject(i);
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    ImGui::EndPopup();
}

// The controls call this right after a request, for one that is due at once. DrawEditorWindow
// calls it again after the save dialogs, for one that comes due there.
void LoadDueLevel()
{
    std::string fileName;
    if (TakeDueLoad(&fileName))
        LoadEditorLevel(fileName.c_str());
    if (TakeDueNewLevel())
        StartNewEditorLevel();
}

void LoadLevelList()
{
    if (!ImGui::BeginPopup("LoadLevelSelect"))
        return;
    // The list closes after a choice, so a second click cannot load another level by accident.
    // The player's own levels are marked; one of a game level's name is what that name loads.
    for (const std::string& name : levelChoices) {
        // The mark belongs to the label alone; the request takes the bare name.
        const std::string shown = IsPlayerLevel(name) ? name + "  (yours)" : name;
        if (ImGui::Selectable(shown.c_str())) {
            RequestEditorLoad(name);
            LoadDueLevel();
        }
    }
    ImGui::EndPopup();
}

void TopControls()
{
    ImGui::BeginGroup();
    if (ImGui::Button("Add Object", ImVec2(100, 20)))
        AddPlainObject();
    ImGui::SameLine();
    if (ImGui::Button("Add Archetype", ImVec2(100, 20)))
        ImGui::OpenPopup("Add Arch List");
    // A popup is found only under the identity stack it was opened under, so the lists are called
    // here beside their buttons, outside any PushID.
    AddArchetypeList();
    ImGui::SameLine();
    if (ImGui::Button("Save Level", ImVec2(80, 20)))
        SaveEditorLevel();
    ImGui::SameLine();
    if (ImGui::Button("Load Level", ImVec2(80, 20))) {
        levelChoices = LevelFileChoices();
        ImGui::OpenPopup("LoadLevelSelect");
    }
    LoadLevelList();
    ImGui::EndGroup();
    if (ImGui::Button("New Level", ImVec2(100, 20))) {
        RequestEditorNewLevel();
        LoadDueLevel();
    }
    ImGui::SameLine();
    // One identity for both faces, so the control keeps its place while its label changes.
    if (ImGui::Button(EditorPlaying() ? "Stop###PlayStop" : "Play###PlayStop", ImVec2(100, 20)))
        ToggleEditorPlay();
    ImGui::SameLine();
    ImGui::TextDisabled("(F5)");
}

void OptionsHeader()
{
    if (!ImGui::CollapsingHeader("Options"))
        return;
    ImGui::Checkbox("Show Colliders", &renderer.showColliders);
    ImGui::Checkbox("Game Paused", &gamePaused);
    DrawToolOptions();
}

void ObjectInfo(GameObject& object)
{
    if (!ImGui::TreeNode("Object Info"))
        return;
    ImGui::InputInt("TexID", &object.textureId, 1, 100);
    // ObjectAt looks at layers 1 to 6 only, so an object on another layer can be picked in the
    // list but not in the world.
    ImGui::InputInt("Layer", &object.layer, 1, 100);
    // The slider writes four floats starting at r, so the colour's parts must lie next to each
    // other in memory.
    ImGui::SliderFloat4("color", &object.color.r, 0.0f, 1.0f, "%.3f");
    ImGui::BeginChild("bg fade", ImVec2(0, 110), true);
    ImGui::Text("Fade Settings");
    ImGui::Checkbox("fadeout", &object.fadeOut);
    ImGui::Checkbox("fadein", &object.fadeIn);
    ImGui::InputFloat("delay", &object.fadeSettingDelay);
    // ImGui wants EndChild whatever BeginChild returned.
    ImGui::EndChild();
    ImGui::TreePop();
}

void ComponentButtons(GameObject& object)
{
    if (ImGui::Button("Add Component"))
        ImGui::OpenPopup("Add Comp List");
    ImGui::SameLine();
    if (ImGui::Button("Remove Component"))
        ImGui::OpenPopup("Remove Comp List");
    ImGui::SameLine();
    if (ImGui::Button("Move to"))
        MoveCameraTo(object);

    if (ImGui::BeginPopup("Add Comp List")) {
        // Two types share one editor name; the type keeps their items apart.
        for (int type = ComponentType::Name; type <= ComponentType::Function; ++type) {
            ImGui::PushID(type);
            if (ImGui::Selectable(ComponentEditorName(type)))
                AddEditorComponent(&object, type);
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
    if (ImGui::BeginPopup("Remove Comp List")) {
        // Gathered first, because removing a component while walking the map would break the walk.
        std::vector<int> types;
        for (const auto& entry : *object.components) {
            if (ComponentIsRemovable(entry.first))
                types.push_back(entry.first);
        }
        for (int type : types) {
            ImGui::PushID(type);
            if (ImGui::Selectable(ComponentEditorName(type))) {
                RemoveEditorComponent(&object, type);
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
}

// Every panel in ascending type order, walked by key: a panel may add or remove components.
void ComponentPanels(GameObject& object)
{
    int key = -1;
    for (;;) {
        // Looks up the next greater type afresh each time: with types 1, 3 and 4, if the panel of
        // 1 removes 3, the next one found is 4.
        auto it = object.components->upper_bound(key);
        if (it == object.components->end())
            break;
        // Copied before the panel runs, since a panel that removes its own component leaves the
        // iterator invalid.
        key = it->first;
        ImGui::PushID(key);
        it->second->DrawEditorPanel();
        ImGui::PopID();
    }
}

// The "Filter" field over the object list.
ImGuiTextFilter listFilter;

// Whether the entry's text passes the filter: with an empty filter every entry does.
bool EntryShown(const GameObject& object) { return listFilter.PassFilter(ObjectListEntry(object).c_str()); }

void ObjectNode(int index)
{
    GameObject& object = Pool.records[index];
    // The request is checked twice: opening must be set before the node is made, and scrolling
    // needs the node in place. It is then cleared, so the designer can close the node again.
    if (ListOpenRequest() == &object)
        ImGui::SetNextItemOpen(true);
    const bool open = ImGui::TreeNode(RecordId(index), "%s", ObjectListEntry(object).c_str());
    if (ListOpenRequest() == &object) {
        ImGui::SetScrollHereY();
        SetListOpenRequest(nullptr);
    }
    if (ImGui::IsItemClicked())
        SelectObject(&object);
    if (!open)
        return;
    // The menu attaches to the last item made, so it must come before the panels add theirs.
    if (ImGui::BeginPopupContextItem("Add Comp Menu")) {
        if (ImGui::Selectable("Remove Object"))
            RemoveEditorObject(&object);
        ImGui::EndPopup();
    }
    BeginPanelEdit(&object);
    ObjectInfo(object);
    ComponentButtons(object);
    ComponentPanels(object);
    EndPanelEdit(&object);
    ImGui::TreePop();
}

void ObjectList()
{
    const bool open = ImGui::CollapsingHeader("Objects");
    ImGui::SameLine();
    ImGui::TextDisabled("(?)");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Right-Click on an open object to add/remove components");
    if (!open)
        return;
    ImGui::Separator();
    listFilter.Draw("Filter");
    // An object picked in the world is shown even when the filter would hide it.
    if (ListOpenRequest() && !EntryShown(*ListOpenRequest()))
        listFilter.Clear();
    // liveCount is read again after every record: a panel may add objects.
    for (int i = 0; i < Pool.liveCount; ++i) {
        // ObjectAt asks for a Name too, so whatever can be picked in the world can also be listed
        // here.
        if (!Pool.records[i].FindComponent(ComponentType::Name) || !EntryShown(Pool.records[i]))
            continue;
        ObjectNode(i);
        ImGui::Separator();
    }
}

}  // namespace

void DrawEditorWindow()
{
    // Escape and the shortcuts work without the window, so the dialogs must still be drawn and a
    // due load still carried out.
    if (!editorOpen) {
        DrawSaveDialogs();
        LoadDueLevel();
        return;
    }
    ImGui::SetNextWindowSize(ImVec2(400, 800), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Editor", &editorOpen)) {
        TopControls();
        DrawLevelStatus();
        OptionsHeader();
        DrawNavigationHeader();
        // Applies to the next item made, which is the "Objects" header, so nothing may be drawn
        // between this and ObjectList.
        if (ListOpenRequest())
            ImGui::SetNextItemOpen(true);
        ObjectList();
    }
    // End is called even when Begin returned false for a collapsed window, as ImGui requires.
    ImGui::End();
    CloseEditsWhenIdle(ImGui::IsAnyItemActive());
    DrawSaveDialogs();
    // By now the list is finished, so no panel is still at work on a record when the world is
    // replaced.
    LoadDueLevel();
}

GameObject* AddPlainObject()
{
    GameObject* object = AllocateObject();
    if (!object)
        return nullptr;
    object->layer = 1;
    object->textureId = TextureSlot::None;
    // A reused record keeps what its last object left; a new object starts from the defaults.
    object->color = Rgba{};
    object->fadeTime = 0.0f;
    object->fadeDelay = 0.0f;
    object->fadeOut = object->fadeIn = false;
    object->fadeSettingDelay = 0.0f;
    // GetComponent adds a component that is not there yet. Without the Name the object would be
    // missing from the list.
    object->GetComponent(ComponentType::Transform);
    static_cast<Name*>(object->GetComponent(ComponentType::Name))->Set("Object");
    // Recorded last, once the object is complete.
    RecordAdded(object);
    return object;
}

GameObject* AddArchetypeObject(int archetypeIndex)
{
    GameObject* object = CreateObject(archetypeIndex);
    RecordAdded(object);
    return object;
}

void AddEditorComponent(GameObject* object, int type)
{
    // A component that is already there leaves no step in the history.
    if (!object || object->FindComponent(type))
        return;
    const ObjectSnapshot before = TakeSnapshot(*object);
    object->GetComponent(type);
    RecordEdit(object, before);
}

// Without a Name an object drops out of the list and of ObjectAt; without a Transform it can be
// neither hit by the pointer nor dragged.
bool ComponentIsRemovable(int type) { return type != ComponentType::Name && type != ComponentType::Transform; }

void RemoveEditorComponent(GameObject* object, int type)
{
    if (!object || !ComponentIsRemovable(type) || !object->FindComponent(type))
        return;
    const ObjectSnapshot before = TakeSnapshot(*object);
    object->RemoveComponent(type);
    RecordEdit(object, before);
}

bool LoadEditorLevel(const char* fileName)
{
    const std::string path = LevelFilePath(fileName);
    std::string why;
    // The file is read through before anything is given up, so a bad one leaves the world, the
    // history and the selection as they were.
    if (!ReadsAsLevel(path, &why)) {
        const std::string line = std::string(fileName) + " is not a level (" + why + "); the world is kept";
        Log::Error("%s\n", line.c_str());
        ShowEditorMessage(line, true);
        return false;
    }
    ClearHistory();
    SetListOpenRequest(nullptr);
    SetSelection({});
    StartEditorLevel(path);
    SetCurrentLevelFile(fileName);
    LoadEditorNavigation(fileName);
    ShowEditorMessage(std::string("Loaded ") + fileName, false);
    return true;
}

void StartNewEditorLevel()
{
    ClearHistory();
    SetListOpenRequest(nullptr);
    SetSelection({});
    StartEditorLevel("");
    ForgetEditorNavigation();
    PlayerObject = CreateObject(ObjectType::Player);
    // The health is kept apart from the knight's object, so a value left by the last level would
    // pass to the new one.
    PlayerHealth = kFullHealth;
    SetCurrentLevelFile("");
    renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    Log::Info("Editor: a new level\n");
    ShowEditorMessage("A new level: the knight alone", false);
}

// Moves the camera but leaves the zoom alone, unlike FrameObject; an object without a Transform
// changes nothing.
void MoveCameraTo(const GameObject& object)
{
    if (const Transform* transform = object.Find<Transform>())
        renderer.camera.position = transform->position;
}

std::string ObjectListEntry(const GameObject& object)
{
    const Name* name = object.Find<Name>();
    std::string entry = name ? name->name : "";
    // Type ids count from 1 and the table from 0: typeId 3 reads entry 2, while 0 and -1 fall
    // below the table and show "no archetype". The list's filter tests the whole text, so it finds
    // archetype names too.
    const int archetype = object.typeId - 1;
    const Name* archetypeName = ArchetypeTable && archetype >= 0 && archetype < kArchetypeCount
                                    ? ArchetypeTable[archetype].Find<Name>()
                                    : nullptr;
    entry += "  [";
    entry += archetypeName ? archetypeName->name : "no archetype";
    entry += "]";
    return entry;
}

// The filter outlives the window, so without this, which EditorUnload calls, it would still hide
// entries when the editor is entered again.
void ClearObjectListFilter() { listFilter.Clear(); }
