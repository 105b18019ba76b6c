#include "ui/UI.h"

#include <cstdio>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/Input.h"
#include "framework/InputSource.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/MeshLibrary.h"
#include "ui/Hud.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/ScoreDisplay.h"
#include "ui/Screens.h"
#include "ui/UiActions.h"

namespace {

constexpr int kSquareMesh = 2;
// The drawn quad's span per scale unit; "SquareMesh" spans one unit.
constexpr float kUnitsPerScale = 80.0f;

struct Plate {
    float width, height;  // shares of the picture
};

// How much of its picture a control's plate fills, as the button and checkbox pictures are painted: the
// hit area is the plate, so a click anywhere on it counts, and on the clear margin round it (where a
// neighbour's plate may begin) it does not. Other pictures count as a whole.
Plate PlateOf(int normalTexture)
{
    using namespace TextureSlot;
    static const int kMenuButtons[] = {ButtonCreditsNormal, ButtonResumeNormal,  ButtonControlsNormal,
                                       ButtonMainMenuNormal, ButtonNewGameNormal, ButtonQuitNormal,
                                       ButtonOptionsNormal, ButtonRestartNormal, ButtonBackNormal};
    for (int first : kMenuButtons)
        if (normalTexture >= first && normalTexture < first + 3)
            return {0.9f, 0.56f};
    if (normalTexture >= ButtonConfirmNormal && normalTexture <= ButtonCancelPressed)
        return {0.6f, 0.75f};
    if (normalTexture >= CheckboxTicked && normalTexture <= CheckboxEmptyHighlight)
        return {0.76f, 0.76f};
    return {1.0f, 1.0f};
}

// The element's hit area and outline matrix from its place, its scale and its picture's plate.
void PlaceHitShape(UI& ui, Transform* transform, float x, float y, float scaleX, float scaleY)
{
    const Plate plate = PlateOf(ui.normalTexture);
    Matrix3 m;
    m.m[0][0] = kUnitsPerScale * scaleX * plate.width;
    m.m[1][1] = kUnitsPerScale * scaleY * plate.height;
    m.m[0][2] = x;
    m.m[1][2] = y;
    ui.hitShape.Place(UnitPolygon(kSquareMesh), m);
    if (transform)
        transform->worldMatrix = m;
}

// Still pictures among the menu textures: the button logic leaves them alone.
bool IsStillPicture(int textureId)
{
    return textureId == TextureSlot::ArenaSealBarrier || textureId == TextureSlot::ConfirmPanel ||
           textureId == TextureSlot::SplashLoadingCopy;
}

void PlayElementSound(GameObject* object, const char* path)
{
    if (Sound* sound = object->Find<Sound>())
        sound->Play_Sound(path, false);
}

// The confirm element's action follows the button that opened the panel, told apart by its hover texture.
int ConfirmActionFor(int hoverTextureId)
{
    switch (hoverTextureId) {
    case TextureSlot::ButtonCreditsHover: return UiAction::MainMenu;
    case TextureSlot::ButtonMainMenuHover: return UiAction::NewGameOrNewMenu;
    case TextureSlot::ButtonQuitHover: return UiAction::Quit;
    case TextureSlot::ButtonRestartHover: return UiAction::RestartFromHallway;
    default: return UiAction::None;
    }
}

void PerformAction(GameObject* object, int action)
{
    switch (action) {
    case UiAction::Resume:
        gamePaused = false;
        menuMode = false;
        break;
    case UiAction::NewGameOrNewMenu:
        nextState = nextState == StateId::Intro ? StateId::Tutorial : StateId::Intro;
        confirmOpen = false;
        gamePaused = false;
        break;
    case UiAction::Controls:
        ToggleControlsPanel();
        break;
    case UiAction::MainMenu:
        nextState = StateId::MainMenu;
        break;
    case UiAction::Quit:
        nextState = StateId::Quit;
        break;
    case UiAction::Confirm:
        if (confirmOpen) {
            CloseConfirmation();
            break;
        }
        SetConfirmAction(ConfirmActionFor(object->textureId));
        confirmOpen = true;
        SetConfirmVisible(true);
        // The button that asked now lies behind the question.
        RestButton(object);
        break;
    case UiAction::Options:
        ToggleOptionsPanel();
        break;
    case UiAction::RestartFromHallway:
        // The simple hallway restarts itself; every other level hands play back to it.
        nextState = nextState == StateId::SimpleHallway ? StateId::Restart : StateId::SimpleHallway;
        break;
    default:
        break;
    }
}

}  // namespace

void HitShape::Place(const std::vector<Vector>& unitCorners, const Matrix3& matrix)
{
    corners.clear();
    for (const Vector& corner : unitCorners)
        corners.push_back(matrix * Vector(corner.x, corner.y, 1.0f));
}

bool HitShape::Contains(const Vector& point) const
{
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector& a = corners[i];
        const Vector& b = corners[(i + 1) % n];
        // Clockwise corners: (-e.y, e.x) points out of the shape.
        const Vector outward(a.y - b.y, b.x - a.x);
        if (Dot2(outward, point - a) > 0.0f)
            return false;
    }
    return true;
}

UI::~UI()
{
    if (owner)
        ForgetElement(owner);
}

void ForgetElement(const GameObject* object)
{
    ForgetMenuElement(object);
    ForgetHudElement(object);
    ForgetScoreElement(object);
    ForgetScreenElement(object);
}

void UI::Update()
{
    if (!owner)
        return;
    if (Transform* transform = owner->Find<Transform>()) {
        transform->position.x = offset.x + renderer.camera.position.x;
        transform->position.y = offset.y + renderer.camera.position.y;
    }
}

std::unique_ptr<Component> UI::Clone() const
{
    auto copy = std::make_unique<UI>();
    copy->visible = visible;
    copy->normalTexture = normalTexture;
    copy->hoverTexture = hoverTexture;
    copy->pressedTexture = pressedTexture;
    return copy;
}

GameObject* CreateUIElement(int action, int texture, float x, float y, float scaleX, float scaleY)
{
    GameObject* object = CreateObject(ObjectType::UIElement);
    if (!object)
        return nullptr;
    UI* ui = object->Get<UI>();
    Transform* transform = object->Get<Transform>();

    if (ui) {
        ui->offset = Vector(x, y, 1.0f);
        ui->normalTexture = texture;
        ui->hoverTexture = texture + 1;
        ui->pressedTexture = texture + 2;
        ui->action = action;
        PlaceHitShape(*ui, transform, x, y, scaleX, scaleY);
    }
    if (transform) {
        transform->scale.x = scaleX;
        transform->scale.y = scaleY;
        transform->position.x = renderer.camera.position.x + x;
        transform->position.y = renderer.camera.position.y + y;
    }
    object->textureId = texture;
    return object;
}

void SetButtonTextures(GameObject* object, int first)
{
    if (!object)
        return;
    if (UI* ui = object->Find<UI>()) {
        ui->normalTexture = first;
        ui->hoverTexture = first + 1;
        ui->pressedTexture = first + 2;
        // Another picture may fill another share of the quad.
        Transform* transform = object->Find<Transform>();
        if (transform)
            PlaceHitShape(*ui, transform, ui->offset.x, ui->offset.y, transform->scale.x, transform->scale.y);
    }
}

void PressButton(GameObject* object)
{
    UI* ui = object ? object->Find<UI>() : nullptr;
    if (!ui || IsStillPicture(object->textureId))
        return;
    // The confirmation reads which button asked from its look.
    object->textureId = ui->hoverTexture;
    PlayElementSound(object, "event:/SFX/MenuClick");
    PerformAction(object, ui->action);
}

bool IsStillPictureElement(const GameObject* object) { return object && IsStillPicture(object->textureId); }

void PlayHoverSound(GameObject* object)
{
    if (object)
        PlayElementSound(object, "event:/SFX/MenuHover");
}

void RestButton(GameObject* object)
{
    if (!object)
        return;
    const UI* ui = object->Find<UI>();
    if (ui && !IsStillPicture(object->textureId))
        object->textureId = ui->normalTexture;
}

bool PointerOver(const GameObject* object)
{
    const UI* ui = object ? object->Find<UI>() : nullptr;
    return ui && ui->hitShape.Contains(renderer.mouseScreen);
}

void UpdateButton(GameObject* object)
{
    if (!object)
        return;
    UI* ui = object->Find<UI>();
    if (!ui || IsStillPicture(object->textureId))
        return;
    // Under an open confirmation nothing else lights up or answers.
    if (confirmOpen && !IsConfirmElement(object)) {
        object->textureId = ui->normalTexture;
        return;
    }
    if (!ui->hitShape.Contains(renderer.mouseScreen)) {
        object->textureId = ui->normalTexture;
        return;
    }
    if (object->textureId == ui->normalTexture)
        PlayElementSound(object, "event:/SFX/MenuHover");
    object->textureId = ui->hoverTexture;

    const bool held = (CurrentInput().MouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    if (held) {
        object->textureId = ui->pressedTexture;
        return;
    }
    if (MouseReleased(0)) {
        object->textureId = ui->hoverTexture;
        PlayElementSound(object, "event:/SFX/MenuClick");
        PerformAction(object, ui->action);
    }
}
