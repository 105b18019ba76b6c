/*
 * Keeps a single message with its kind and start time; a new one replaces it, and its text reads
 * as empty after five seconds.
 */
#include "editor/EditorMessage.h"

#include <imgui.h>

namespace {

constexpr double kMessageSeconds = 5.0;

struct Message {
    std::string text;
    bool failure = false;
    double time = 0.0;
};

Message& TheMessage()
{
    static Message message;
    return message;
}

// Without an ImGui context there is no clock to ask, so time stands at 0.
double Now() { return ImGui::GetCurrentContext() ? ImGui::GetTime() : 0.0; }

}  // namespace

void ShowEditorMessage(const std::string& text, bool failure) { TheMessage() = Message{text, failure, Now()}; }

std::string EditorMessage()
{
    const Message& m = TheMessage();
    return Now() - m.time < kMessageSeconds ? m.text : std::string();
}

bool EditorMessageIsFailure() { return TheMessage().failure; }

void ClearEditorMessage() { TheMessage().text.clear(); }
