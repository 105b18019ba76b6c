#pragma once

struct GameObject;

// The draw pass asks the layers above it through these, installed at start-up; unset, a UI element is
// never hidden, an object has no particles and there is no editor window.
void SetElementHiddenHook(bool (*hook)(const GameObject& object));
void SetObjectParticlesHook(void (*hook)(GameObject& object));
void SetEditorGuiHook(void (*hook)());
