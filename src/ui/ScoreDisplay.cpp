/*
 * Draws a six-digit score readout from pooled UI elements: a label, the digits and, on request, a
 * backing plate. CreateScoreDisplay builds the pieces and sets the digits; after that
 * UpdateScoreDisplay changes them only when the score differs from the one last shown. The handles
 * and that last score are shared file state, which ForgetScoreDisplay partly resets by dropping
 * the handles.
 */
#include "ui/ScoreDisplay.h"

#include <memory>

#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/UI.h"

namespace {

constexpr int kDigitCount = 6;

constexpr int kPlainWhite = TextureSlot::FlashWhite;  // a plain white picture, tinted

ElementHandle scoreDigits[kDigitCount];
ElementHandle scorePlate;
int shownScore = 0;

GameObject* CreateScorePiece(float x, float y, float scaleX, float scaleY, int texture)
{
    GameObject* object = CreateObject(ObjectType::UIElement);
    if (!object)
        return nullptr;
    object->layer = 5;
    object->textureId = texture;
    Transform* transform = object->Get<Transform>();
    transform->position = Vector(x, y, 1.0f);
    transform->scale = Vector(scaleX, scaleY, 0.0f);
    if (UI* ui = object->Get<UI>())
        ui->offset = Vector(x, y, 1.0f);
    ShowDrawFlags(object);
    return object;
}

// Walks from the units digit (k = 5) leftwards, so 4250 gives frames 0, 5, 2, 4, 0, 0. The
// leftmost digit takes the whole remaining quotient, without the modulo.
void ShowScore(int score)
{
    int power = 1;
    for (int k = kDigitCount - 1; k >= 0; --k) {
        // A digit whose creation failed is skipped, yet power still advances, so the others keep
        // their place values.
        if (scoreDigits[k]) {
            if (Animation* animation = scoreDigits[k]->Find<Animation>())
                animation->currentFrame = k == 0 ? score / power : (score / power) % 10;
        }
        if (k > 0)
            power *= 10;
    }
    shownScore = score;
}

}  // namespace

void CreateScoreDisplay(float x, float y, int score, bool plate)
{
    // Keeps ScorePlate() from returning an earlier display's plate when this one has none.
    scorePlate = nullptr;
    if (plate) {
        // Label and digits span x - 32 .. x + 282 and y - 32 .. y + 76 (the word's capitals); the plate
        // keeps a margin round them, a cyan rim first and the dark panel over it.
        const float middleX = x + 125.0f, middleY = y + 19.0f;
        // Six units larger than the panel each way, which leaves a rim 3 units wide on every side.
        if (GameObject* rim = CreateScorePiece(middleX, middleY, 346.0f / 80.0f, 142.0f / 80.0f, kPlainWhite))
            rim->color = {0.22f, 0.84f, 1.0f, 0.55f};
        scorePlate = CreateScorePiece(middleX, middleY, 340.0f / 80.0f, 136.0f / 80.0f, kPlainWhite);
        if (scorePlate)
            scorePlate->color = {0.055f, 0.08f, 0.125f, 0.88f};
    }
    CreateScorePiece(x + 125.0f, y + 50.0f, 3.0f, 1.0f, TextureSlot::LabelScore);
    for (int k = 0; k < kDigitCount; ++k) {
        GameObject* digit = CreateScorePiece(x + 50.0f * k, y, 0.8f, 0.8f, TextureSlot::DigitsSheet);
        scoreDigits[k] = digit;
        if (digit)
            digit->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Still, 1024, 256));
    }
    // Set directly, because new digits need their frames even when score equals shownScore.
    ShowScore(score);
}

void UpdateScoreDisplay(int score)
{
    if (score != shownScore)
        ShowScore(score);
}

void ForgetScoreDisplay()
{
    for (ElementHandle& digit : scoreDigits)
        digit = nullptr;
    scorePlate = nullptr;
}

GameObject* ScorePlate() { return scorePlate; }

// Index 0 is the leftmost digit; an index out of range gives null.
GameObject* ScoreDigit(int k) { return k >= 0 && k < kDigitCount ? scoreDigits[k].Held() : nullptr; }
