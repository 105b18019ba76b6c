#pragma once

#include <memory>
#include <vector>

#include "objects/Component.h"

struct GameObject;

// Which end-of-animation rules apply (see Advance).
namespace AnimationSet {
enum : int {
    Player = 1,
    Enemy = 2,
    Prop = 9,     // loops animation 0; plays animation 8 once and then freezes on animation 0
    Effect = 12,  // removes its object after the last cell of animation 0
    Still = 16,   // never advances; the cell is chosen by currentFrame
    Cursor = 17,  // keeps animating while the game is paused
};
}

// The numbered animations of the player's and the enemies' sets. Sword, shot and hurt go back to idle
// at their last cell; death ends an enemy (the object goes) and freezes the player on his last cell.
namespace CharacterAnimation {
enum : int { Idle = 0, Walk = 1, Sword = 3, Shot = 5, Hurt = 6, Death = 7 };
}

// Animation 8: a prop plays it once and then rests on animation 0; the wizard's and the sentinel's sheets
// play each move as it, and the end of it switches them back to their resting sheet.
constexpr int kOnceAnimation = 8;
// Animation 0 of those sheets and props loops.
constexpr int kLoopAnimation = 0;

// The sheets SetVariant switches to: the wizard's moves (his walk loops) and the sentinel's (its idle
// loops); variant 0 is a spare sheet of the wizard's size.
namespace SheetVariant {
enum : int {
    WizardFireball = 1,
    WizardHurt = 2,
    WizardWalk = 3,
    WizardWarpOut = 4,
    WizardWarpIn = 5,
    WizardLightning = 6,
    WizardDeath = 7,
    WizardEntrance = 8,
    SentinelBolt = 9,
    SentinelBeam = 10,
    SentinelIdle = 11,
    SentinelHurt = 12,
};
}

// Every animation but the cursor's holds still while *flag is set (the game's pause, which the menus
// keep); given once at start-up. Without one nothing holds.
void HoldAnimationsWhile(const bool* flag);

// Plays sprite-sheet animations: the object's texture is a grid of equal cells, and this component
// picks the cell the draw pass shows.
class Animation : public Component {
public:
    static constexpr int kType = ComponentType::Animation;

    std::vector<int> startCells;    // first cell of each numbered animation
    std::vector<int> frameCounts;   // its number of cells
    float frameDuration = 33.333f;  // milliseconds per cell
    float accumulator = 0.0f;
    int sheetWidth = 0;
    int sheetHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int currentFrame = 0;
    int currentAnimation = 0;
    int variant = 0;
    int animationSet = 0;
    bool finished = false;  // frozen on the current cell
    // Starts fading in (fadeTime 1) when a player's death animation reaches its tenth-last cell: the
    // death overlay, handed over by the layer that makes it when the death begins. Null, nothing fades.
    GameObject* deathOverlay = nullptr;

    Animation();
    // A square sheet of square cells with the built-in lists of the set.
    Animation(float framesPerSecond, int set, int sheetSize, int frameSize);
    // Set 9 with one empty animation; the creator fills in the lists.
    Animation(float framesPerSecond, int width, int height, int cellWidth, int cellHeight);

    void Update() override;
    std::unique_ptr<Component> Clone() const override;
    void DrawEditorPanel() override;

    // One step of the clock; the draw pass calls it just before it picks the cell.
    void Advance();
    // Nine animations of count cells each, all starting at cell 0.
    void SetLists(int count);
    // One of the 13 wizard and sentinel sheets, with the owner's scale fitted to its cell.
    void SetVariant(int newVariant);
    void Play(int animation);

    bool HasLists() const { return !startCells.empty() && !frameCounts.empty(); }
    // The sheet cell to show now, clamped to the cells the sheet holds; -1 when the grid is unusable.
    int CurrentCell() const;

private:
    bool AtLastCell(int animation) const;
    void SwitchTo(int animation);
    void EndPropOrVariant();
};
