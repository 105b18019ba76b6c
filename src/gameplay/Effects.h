#pragma once

struct GameObject;

// The darkening object the player's death animation starts fading in (made by the player's death step).
extern GameObject* DeathOverlayObject;

// A one-shot effect at source: a random row of frames cells from the sheet, removed after its last cell.
// An effect with texture 58 (the knight's muzzle flash) stays at the player's side while it plays.
GameObject* CreateVfx(GameObject* source, int textureId, float scale, int frames, int rows, int sheetSize,
                      int frameSize);

// Gives every animated prop of the freshly loaded level its looping animation at a random cell.
void RunAmbientAnimationPass();
// The same for one object (objects pasted into a level).
void AnimateAmbientProp(GameObject& object);
// What the pass multiplies the scale.x of a prop with this texture by (1 for every other texture).
float AmbientWidthFactor(int textureId);
