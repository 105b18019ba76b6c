#pragma once

#include <string>

// The message line of the editor window: a save, a load, a failure with its reason, shown for a few
// seconds. Kept apart from the files and dialogs so that whatever saves or loads can say so without
// reaching back into them.

// A line for the editor window, shown for a few seconds; failures stand out.
void ShowEditorMessage(const std::string& text, bool failure);
// The line on show now; empty once it has had its time.
std::string EditorMessage();
bool EditorMessageIsFailure();
void ClearEditorMessage();
