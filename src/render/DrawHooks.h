#pragma once

struct GameObject;

// The draw pass asks the layers above it through these, installed at start-up; unset, a UI element is
// never hidden, no element is drawn over the rest, an object has no particles and there is no editor window.
void SetElementHiddenHook(bool (*hook)(const GameObject& object));
// A UI element for which the hook says true is drawn after every layer (a dialog over the world and
// everything else on screen), in layer and pool order. The mouse cursor is drawn last of all, hook or not.
void SetElementOnTopHook(bool (*hook)(const GameObject& object));
void SetObjectParticlesHook(void (*hook)(GameObject& object));
void SetEditorGuiHook(void (*hook)());
