#pragma once

#include <string>

#include "editor/EditorMessage.h"
#include "editor/EditorSession.h"

// The editor's side of a designer's files: the level's own file and "Save As...", the question asked
// before unsaved work would be lost.

constexpr int kMaxLevelNameLength = 100;  // characters of a name typed in "Save As..."

// The typed name as a file name of the level folder, ".json" added unless it ends so; empty when the
// name is refused (empty, longer than 100 characters, holding a folder part or a control character, or
// the archetype file's), with the reason in *why.
std::string CheckedLevelFileName(const std::string& typed, std::string* why);

// Leaving the editor (Escape), loading another level, "New Level" and closing the window stop a played
// level first, then go straight on when the
// world holds no unsaved changes, and otherwise ask "Save", "Discard" or "Cancel" first.
void RequestEditorLeave();
void RequestEditorLoad(const std::string& fileName);
void RequestEditorNewLevel();
// The load a request or an answer let go on, once: the editor window loads it (LoadEditorLevel) right
// after the request and after the dialogs.
bool TakeDueLoad(std::string* fileName);
// Likewise the new level (StartNewEditorLevel).
bool TakeDueNewLevel();
void RequestEditorQuit();
// Ctrl+S: the world to its own file, or "Save As..." when it has none yet.
void SaveToCurrentFile();
void OpenSaveAs();
// Whether the question or "Save As..." is up; CancelSaveDialogs closes it as its "Cancel" does.
bool SaveDialogOpen();
void CancelSaveDialogs();

// Once per editor Update, after the window: Ctrl+S, read from key presses.
void UpdateSaveShortcut();
// Inside the editor window: "Save As...", the level's file with its unsaved mark, and the message line.
void DrawLevelStatus();
// The question and "Save As...", outside every window so they work with the editor window closed.
void DrawSaveDialogs();
// Leaving the editor forgets the level's file (CurrentLevelFile) and any question.
void ResetEditorSaves();
