#pragma once

#include <vector>

#include "framework/Math.h"
#include "objects/Component.h"

struct GameObject;

// A convex outline with clockwise corners (y up), in screen coordinates.
struct HitShape {
    std::vector<Vector> corners;
    // The unit polygon placed by the matrix.
    void Place(const std::vector<Vector>& unitCorners, const Matrix3& matrix);
    // Inside or on the outline; a shape without corners holds every point.
    bool Contains(const Vector& point) const;
};

// An on-screen element: it stays at a fixed place on the screen, shows one of three textures by the
// pointer, and carries out an action when clicked.
class UI : public Component {
public:
    static constexpr int kType = ComponentType::UI;
    int action = 0;                       // what a click does; values outside 0 to 8 do nothing
    bool visible = true;                  // the draw pass skips a hidden element
    int normalTexture = 0;
    int hoverTexture = 0;
    int pressedTexture = 0;
    Vector offset{0.0f, 0.0f, 1.0f};      // from the camera position, in world units
    HitShape hitShape;                    // screen coordinates, origin at the screen centre

    UI() : Component(kType) {}
    // Menus, HUD and screens forget the element, so a cleared pool leaves them no stale pointer.
    ~UI() override;
    // Keeps the owner at offset from the camera.
    void Update() override;
    // Same look, but no action, no place and no hit shape.
    std::unique_ptr<Component> Clone() const override;
};

// A "UI Element" at (x, y) from the screen centre whose textures are texture, texture + 1 and texture + 2;
// null when the object pool is full.
GameObject* CreateUIElement(int action, int texture, float x, float y, float scaleX, float scaleY);
// The element's normal, hover and pressed textures become first, first + 1 and first + 2.
void SetButtonTextures(GameObject* object, int first);
// Pointer handling of one element: hover and pressed looks, the hover sound on arrival and, on the
// release of the left button over it, the click sound and the element's action. It does not look at
// visible: callers pass only elements that are shown or out of the pointer's reach. While the
// confirmation is open, only its own elements answer.
void UpdateButton(GameObject* object);
// The keyboard's or pad's press of an element: its click sound and its action, as a click gives them.
void PressButton(GameObject* object);
// The hover sound the pointer plays on arriving, for the focus arriving from the keyboard or pad.
void PlayHoverSound(GameObject* object);
// A still picture among the menu elements (a button's place kept empty); the button logic leaves it be.
bool IsStillPictureElement(const GameObject* object);
// The element's plain look, as when the pointer is away; still pictures keep theirs.
void RestButton(GameObject* object);
// Nulls every menu, HUD and screen pointer to the object.
void ForgetElement(const GameObject* object);
// True while the pointer, in screen coordinates, lies on the element's hit shape.
bool PointerOver(const GameObject* object);
