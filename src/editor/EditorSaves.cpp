/*
 * Keeps unsaved work from being lost when the designer leaves, quits, loads another level or
 * starts a new one. These requests pass through Ask, which stops a played level and either
 * performs the action at once or parks it behind the question. The question, the name dialog and
 * the due flags share one state object, so one dialog and one parked action exist at a time.
 * Leaving and quitting set the next state directly, while a load or new level becomes a flag that
 * the editor window takes. The popups are drawn from that state and follow its changes.
 */
#include "editor/EditorSaves.h"

#include <cstdio>

#include <imgui.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorMessage.h"
#include "editor/EditorPlay.h"
#include "editor/EditorSession.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "ui/MenuState.h"

namespace {

constexpr const char* kQuestion = "Unsaved Changes";
constexpr const char* kSaveAs = "Save As";
const ImVec4 kFailureColour(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kDoneColour(0.55f, 0.9f, 0.55f, 1.0f);

enum class Action { None, Leave, Load, Quit, NewLevel };
enum class Dialog { None, Question, SaveAs };

struct Saves {
    Action pending = Action::None;
    // Filled for a Load; the other requests pass an empty name.
    std::string pendingFile;
    bool loadDue = false;  // an answered or unasked load, for the window to carry out
    std::string dueFile;
    bool newLevelDue = false;  // likewise a new level
    Dialog dialog = Dialog::None;
    // A name of 100 characters of up to four bytes each, and ".json".
    char typed[kMaxLevelNameLength * 4 + 8] = {};
    // Stays under the name field until a name is accepted or the dialog is opened anew.
    std::string refusal;
};

Saves& TheSaves()
{
    static Saves saves;
    return saves;
}

// Action::None falls through without effect, which is how a "Save As" opened from its own button
// ends: the file is written and nothing follows.
void Perform(Action action, const std::string& fileName)
{
    TheSaves().pending = Action::None;
    switch (action) {
    case Action::Leave: nextState = StateId::Intro; break;
    case Action::Load:
        TheSaves().loadDue = true;
        TheSaves().dueFile = fileName;
        break;
    case Action::Quit: nextState = StateId::Quit; break;
    case Action::NewLevel: TheSaves().newLevelDue = true; break;
    case Action::None: break;
    }
}

void Ask(Action action, const std::string& fileName)
{
    // The question is about the level as the designer left it, not as it played.
    StopEditorPlay();
    if (!HasUnsavedChanges()) {
        Perform(action, fileName);
        return;
    }
    Saves& s = TheSaves();
    // A newer request replaces one that was still waiting for its answer.
    s.pending = action;
    s.pendingFile = fileName;
    s.dialog = Dialog::Question;
}

// "Save" of the question: the world goes to its own file and the action follows; a new world is named first.
void SaveThenGoOn()
{
    Saves& s = TheSaves();
    // The pending action is kept while the name is asked for; SaveTypedName performs it once the
    // file is written.
    if (CurrentLevelFile().empty()) {
        OpenSaveAs();
        return;
    }
    s.dialog = Dialog::None;
    // A failed save drops the action, so the unsaved world is not left or replaced.
    if (SaveEditorLevelAs(CurrentLevelFile()))
        Perform(s.pending, s.pendingFile);
    else
        s.pending = Action::None;
}

// A refused name or a failed save returns early with the dialog and the pending action untouched,
// so another name can be tried.
void SaveTypedName()
{
    Saves& s = TheSaves();
    const std::string fileName = CheckedLevelFileName(s.typed, &s.refusal);
    if (fileName.empty())
        return;
    if (!SaveEditorLevelAs(fileName)) {
        s.refusal = EditorMessage();
        return;
    }
    // Set after the write has succeeded; until then the level keeps its former file.
    SetCurrentLevelFile(fileName);
    s.dialog = Dialog::None;
    Perform(s.pending, s.pendingFile);
}

// Opened here, outside every window, so each modal begins under the identity it was opened with.
bool BeginDialog(Dialog dialog, const char* title)
{
    // A true result means the popup is begun and the caller must end it with EndPopup.
    const bool wanted = TheSaves().dialog == dialog;
    if (wanted && !ImGui::IsPopupOpen(title))
        ImGui::OpenPopup(title);
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return false;
    if (wanted)
        return true;
    // The popup is still open but the state has moved on, as after "Cancel". BeginPopupModal
    // returned true, so EndPopup is owed here too.
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return false;
}

void Question()
{
    if (!BeginDialog(Dialog::Question, kQuestion))
        return;
    Saves& s = TheSaves();
    ImGui::Text("The level has changes that are not saved.");
    if (ImGui::Button("Save", ImVec2(80, 0)))
        SaveThenGoOn();
    ImGui::SameLine();
    if (ImGui::Button("Discard", ImVec2(80, 0))) {
        s.dialog = Dialog::None;
        Perform(s.pending, s.pendingFile);
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(80, 0)))
        CancelSaveDialogs();
    // Reached whichever button was pressed: the handlers change the state, and BeginDialog closes
    // the popup on a later call.
    ImGui::EndPopup();
}

void SaveAsDialog()
{
    if (!BeginDialog(Dialog::SaveAs, kSaveAs))
        return;
    Saves& s = TheSaves();
    ImGui::Text("A level file in %s", PlayerLevelFolder().c_str());
    // Only on the frame the dialog appears; asking every frame would keep pulling the focus back
    // from the buttons.
    if (ImGui::IsWindowAppearing())
        ImGui::SetKeyboardFocusHere();
    const bool entered = ImGui::InputText("File name", s.typed, sizeof s.typed, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::TextDisabled("at most %d characters; \".json\" is added", kMaxLevelNameLength);
    if (!s.refusal.empty())
        ImGui::TextColored(kFailureColour, "%s", s.refusal.c_str());
    if (ImGui::Button("Save", ImVec2(80, 0)) || entered)
        SaveTypedName();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(80, 0)))
        CancelSaveDialogs();
    ImGui::EndPopup();
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "é" is C3 A9: C3
// counts and A9 does not, giving 1.
size_t Utf8Length(const std::string& text)
{
    size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return characters;
}

}  // namespace

// *why is written on every path and cleared on success, so it must not be null.
std::string CheckedLevelFileName(const std::string& typed, std::string* why)
{
    if (typed.empty()) {
        *why = "The name is empty";
        return {};
    }
    if (typed.find_first_of("/\\") != std::string::npos) {
        *why = "A name cannot hold a folder (\"/\" or \"\\\")";
        return {};
    }
    // Unsigned, because the bytes of non-ASCII letters would be negative as signed chars and fall
    // below 0x20.
    for (unsigned char c : typed) {
        if (c < 0x20 || c == 0x7F) {
            *why = "A name cannot hold control characters";
            return {};
        }
    }
    // A typed ".json" counts toward the limit, as it is still part of the text here.
    if (Utf8Length(typed) > static_cast<size_t>(kMaxLevelNameLength)) {
        *why = "A name holds at most " + std::to_string(kMaxLevelNameLength) + " characters";
        return {};
    }
    const std::string suffix = ".json";
    // "cave" becomes "cave.json" and "cave.json" stays. A bare ".json" is not longer than the
    // suffix, so it is taken as a name and becomes ".json.json".
    const bool hasSuffix =
        typed.size() > suffix.size() && typed.compare(typed.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string fileName = hasSuffix ? typed : typed + suffix;
    // Compared after the suffix is added, so typing "Archetypes" is refused as well.
    if (fileName == "Archetypes.json") {
        *why = "Archetypes.json is the archetype file, not a level";
        return {};
    }
    why->clear();
    return fileName;
}

void RequestEditorLeave() { Ask(Action::Leave, ""); }
void RequestEditorLoad(const std::string& fileName) { Ask(Action::Load, fileName); }
void RequestEditorNewLevel() { Ask(Action::NewLevel, ""); }

void RequestEditorQuit()
{
    // Closing the window raised the game's own quit confirmation, which the editor does not show.
    menuMode = false;
    confirmOpen = false;
    Ask(Action::Quit, "");
}

void SaveToCurrentFile()
{
    if (CurrentLevelFile().empty())
        OpenSaveAs();
    else
        SaveEditorLevelAs(CurrentLevelFile());
}

// Leaves the pending action alone, since SaveThenGoOn comes here with one waiting.
void OpenSaveAs()
{
    Saves& s = TheSaves();
    s.dialog = Dialog::SaveAs;
    s.refusal.clear();
    std::snprintf(s.typed, sizeof s.typed, "%s", CurrentLevelFile().c_str());
}

bool SaveDialogOpen() { return TheSaves().dialog != Dialog::None; }

// The pending action must go with the dialog, or a later "Save As" would carry it out.
void CancelSaveDialogs()
{
    Saves& s = TheSaves();
    s.dialog = Dialog::None;
    s.pending = Action::None;
}

void UpdateSaveShortcut()
{
    // GetIO needs a context, so that is tested first.
    const bool typing = ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
    if (typing)
        return;
    // Read from the frame's strokes, as the other shortcuts are: a tap shorter than a frame still saves.
    for (const KeyStroke& stroke : KeyStrokes()) {
        if ((stroke.mod & KMOD_CTRL) && StrokeIs(stroke, SDLK_s) && !SaveDialogOpen()) {
            SaveToCurrentFile();
            // One save is enough, however many matching strokes the frame holds.
            return;
        }
    }
}

void DrawLevelStatus()
{
    // Three dots: the GUI's built-in font has no ellipsis character.
    if (ImGui::Button("Save As...", ImVec2(100, 20)))
        OpenSaveAs();
    ImGui::SameLine();
    const bool unsaved = HasUnsavedChanges();
    ImGui::Text("%s%s", CurrentLevelFile().empty() ? "New level" : CurrentLevelFile().c_str(), unsaved ? " *" : "");
    // IsItemHovered speaks of the last item drawn, so this must directly follow the text.
    if (unsaved && ImGui::IsItemHovered())
        ImGui::SetTooltip("Unsaved changes: Ctrl+S saves them");
    const std::string message = EditorMessage();
    if (!message.empty())
        ImGui::TextColored(EditorMessageIsFailure() ? kFailureColour : kDoneColour, "%s", message.c_str());
}

void DrawSaveDialogs()
{
    Question();
    SaveAsDialog();
}

// A load or new level not yet taken is dropped too, so it cannot surface when the editor is next
// entered.
void ResetEditorSaves()
{
    Saves& s = TheSaves();
    SetCurrentLevelFile("");
    s.pending = Action::None;
    s.loadDue = false;
    s.newLevelDue = false;
    s.dialog = Dialog::None;
    s.refusal.clear();
    ClearEditorMessage();
}

// *fileName is written only when the result is true.
bool TakeDueLoad(std::string* fileName)
{
    Saves& s = TheSaves();
    if (!s.loadDue)
        return false;
    s.loadDue = false;
    *fileName = s.dueFile;
    return true;
}

bool TakeDueNewLevel()
{
    Saves& s = TheSaves();
    const bool due = s.newLevelDue;
    s.newLevelDue = false;
    return due;
}
