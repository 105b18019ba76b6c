#include "ui/ScoreDisplay.h"

#include <memory>

#include "framework/GameGlobals.h"
#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/UI.h"

namespace {

constexpr int kDigitCount = 6;

ElementHandle scoreDigits[kDigitCount];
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

void ShowScore(int score)
{
    int power = 1;
    for (int k = kDigitCount - 1; k >= 0; --k) {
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

void CreateScoreDisplay(float x, float y)
{
    CreateScorePiece(x + 125.0f, y + 50.0f, 3.0f, 1.0f, 85);
    for (int k = 0; k < kDigitCount; ++k) {
        GameObject* digit = CreateScorePiece(x + 50.0f * k, y, 0.8f, 0.8f, 66);
        scoreDigits[k] = digit;
        if (digit)
            digit->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Still, 1024, 256));
    }
    ShowScore(Score);
}

void UpdateScoreDisplay()
{
    if (Score != shownScore)
        ShowScore(Score);
}

void ForgetScoreDisplay()
{
    for (ElementHandle& digit : scoreDigits)
        digit = nullptr;
}

GameObject* ScoreDigit(int k) { return k >= 0 && k < kDigitCount ? scoreDigits[k].Held() : nullptr; }
