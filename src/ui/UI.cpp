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
    static const int kMenuButtons[] = {ButtonCreditsNormal,  ButtonResumeNormal,  ButtonControlsNormal,
                                       ButtonMainMenuNormal, ButtonNewGameNormal, ButtonQuitNormal,
                                       ButtonOptionsNormal,  ButtonRestartNormal, ButtonBackNormal};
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

}  // namespace

void HitShape::Place(const std::vector<Vector>& unitCorners, const Matrix3& matrix)
{
    // Earlier corners are dropped, so a shape can be placed again. The third coordinate of 1 below
    // is what makes the matrix's translation column count.
    corners.clear();
    for (const Vector& corner : unitCorners)
        corners.push_back(matrix * Vector(corner.x, corner.y, 1.0f));
}

bool HitShape::Contains(const Vector& point) const
{
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector& a = corners[i];
        // The modulo joins the last corner to the first and so closes the outline.
        const Vector& b = corners[(i + 1) % n];
        // Clockwise corners: (-e.y, e.x) points out of the shape.
        const Vector outward(a.y - b.y, b.x - a.x);
        // For a top edge from (-1, 1) to (1, 1), outward is (0, 2). The point (0, 2) gives 2 and
        // is outside; (0, 1) gives 0 and counts as inside. One edge with the point beyond it
        // settles the matter, which holds only for convex shapes.
        if (Dot2(outward, point - a) > 0.0f)
            return false;
    }
    return true;
}

namespace {

unsigned NextSerial()
{
    static unsigned last = 0;
    // 0 is the empty handle's.
    if (++last == 0)
        ++last;
    return last;
}

}  // namespace

UI::UI() : Component(kType), serial(NextSerial()) { }

UI::~UI()
{
    if (owner && owner->typeId == TypeIdOf(ObjectType::UIElement))
        owner->ClearDrawFlags();
}

void UI::Update()
{
    if (!owner)
        return;
    if (Transform* transform = owner->Find<Transform>()) {
        transform->position.x = offset.x + renderer.camera.position.x;
        transform->position.y = offset.y + renderer.camera.position.y;
    }
    ShowDrawFlags(owner);
}

void ShowDrawFlags(GameObject* object)
{
    if (!object || object->typeId != TypeIdOf(ObjectType::UIElement))
        return;
    // Checked: another layer may file a component of its own under the UI type.
    const UI* ui = dynamic_cast<const UI*>(object->FindComponent(ComponentType::UI));
    if (!ui) {
        object->ClearDrawFlags();
        return;
    }
    object->drawHidden = !ui->visible;
    object->drawOnTop = ui->overEverything;
    object->drawOutline = DrawOutline::Square;
}

ElementHandle& ElementHandle::operator=(GameObject* object)
{
    const UI* ui = object ? object->Find<UI>() : nullptr;
    object_ = ui ? object : nullptr;
    serial_ = ui ? ui->serial : 0;
    return *this;
}

GameObject* ElementHandle::Held() const
{
    if (!object_)
        return nullptr;
    const UI* ui = object_->Find<UI>();
    return ui && ui->serial == serial_ ? object_ : nullptr;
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
    // There before the element's first Update: the frame that makes it may draw it.
    ShowDrawFlags(object);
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

// Still pictures among the menu textures: the button logic leaves them alone.
bool IsStillPicture(int textureId)
{
    return textureId == TextureSlot::ArenaSealBarrier || textureId == TextureSlot::ConfirmPanel ||
           textureId == TextureSlot::SplashLoadingCopy;
}

bool IsStillPictureElement(const GameObject* object) { return object && IsStillPicture(object->textureId); }

// An element without a Sound component simply stays silent.
void PlayElementSound(GameObject* object, const char* path)
{
    if (Sound* sound = object->Find<Sound>())
        sound->Play_Sound(path, false);
}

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
