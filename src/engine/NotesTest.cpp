/*
 * A small test scene: NotesInitialize places a still bar and one note, and NotesUpdate slides
 * every entry of Notes to the right each frame. Notes holds plain pointers to objects that belong
 * to the pool, so the list is only valid as long as those objects are.
 */
#include "engine/NotesTest.h"

#include <cstdio>

#include "audio/AudioSystem.h"
#include "engine/GameState.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "ui/MenuState.h"

std::vector<GameObject*> Notes;

void NotesInitialize()
{
    // A restart clears the pool first; notes of the earlier run would point at freed records.
    Notes.clear();
    GameObject* bar = AllocateObject();
    GameObject* note = bar ? AllocateObject() : nullptr;
    if (!note)
        return;
    bar->layer = 6;
    bar->textureId = TextureSlot::None;
    bar->GetComponent(ComponentType::Name);
    auto* barTransform = bar->Get<Transform>();
    barTransform->position.x = 400.0f;
    barTransform->scale.x = 0.1f;
    barTransform->scale.y = 2.0f;

    note->layer = 6;
    note->textureId = TextureSlot::PlaceholderMissing;
    auto* noteTransform = note->Get<Transform>();
    noteTransform->scale.x = 1.0f;
    noteTransform->scale.y = 1.0f;
    // The bar stands at x = 400, so at 300 units per second the note needs 1400 / 300, about 4.7
    // seconds, to reach it.
    noteTransform->position.x = -1000.0f;
    Notes.push_back(note);
}

void NotesUpdate()
{
    if (InputUpdate())
        ApplyScoreKeys();
    for (size_t i = 0; i < Notes.size(); ++i) {
        // Scaled by the frame time to keep the speed independent of the frame rate: 16 ms moves a
        // note 4.8 units. This also runs while gamePaused is set.
        if (auto* transform = Notes[i]->Find<Transform>())
            transform->position.x += static_cast<float>(renderer.frameTimeMs * 300.0 * 0.001);
        Log::Verbose("note %zu:%p\n", i, static_cast<void*>(Notes[i]));
    }
    Log::Verbose("=============================================\n");
    FlushDestroyedObjects();
    if (!gamePaused) {
        Audio_Update();
        UpdateAllObjects();
    }
    if (KeyReleased(SDLK_3))
        renderer.showColliders = !renderer.showColliders;
    if (KeyPressed(SDLK_ESCAPE))
        nextState = StateId::Quit;
    // Tested after Escape, so with both keys pressed in one frame the restart wins.
    if (KeyPressed(SDLK_r))
        nextState = StateId::Restart;
}
