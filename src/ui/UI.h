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
    int action = 0;               // what a click does; values outside 0 to 8 do nothing
    bool visible = true;          // the draw pass skips a hidden element
    bool overEverything = false;  // drawn after every layer: set by the menu that owns it
    int normalTexture = 0;
    int hoverTexture = 0;
    int pressedTexture = 0;
    Vector offset{0.0f, 0.0f, 1.0f};  // from the camera position, in world units
    HitShape hitShape;                // screen coordinates, origin at the screen centre

    const unsigned serial;  // tells this element from a later one in the same record

    UI();
    // The owner goes back to a plain record for the draw pass.
    ~UI() override;
    // Keeps the owner at offset from the camera and hands the draw pass its flags (ShowDrawFlags).
    void Update() override;
    // Same look, but no action, no place and no hit shape.
    std::unique_ptr<Component> Clone() const override;
};

// Writes what the draw pass reads of a "UI Element" onto the record: hidden while its UI component is
// switched off, over everything while the component says so, outlined as the unit square. Records of
// other types, and records without a UI component, keep the plain flags. Null does nothing.
void ShowDrawFlags(GameObject* object);

// A menu's, the HUD's or a screen's hold on one of its elements. It asks the element whether it is
// still the one it was given: null once that UI component is gone (removed, or its record freed and
// taken again), so a cleared pool leaves no stale pointer behind.
class ElementHandle {
public:
    ElementHandle() = default;
    ElementHandle& operator=(GameObject* object);
    GameObject* Held() const;
    operator GameObject*() const { return Held(); }
    GameObject* operator->() const { return Held(); }

private:
    GameObject* object_ = nullptr;
    unsigned serial_ = 0;
};

// A "UI Element" at (x, y) from the screen centre whose textures are texture, texture + 1 and texture + 2;
// null when the object pool is full.
GameObject* CreateUIElement(int action, int texture, float x, float y, float scaleX, float scaleY);
// The element's normal, hover and pressed textures become first, first + 1 and first + 2.
void SetButtonTextures(GameObject* object, int first);
// A still picture among the menu elements (a button's place kept empty); the button logic leaves it be.
bool IsStillPictureElement(const GameObject* object);
// The hover sound the pointer plays on arriving, for the focus arriving from the keyboard or pad.
void PlayHoverSound(GameObject* object);
// The element's plain look, as when the pointer is away; still pictures keep theirs.
void RestButton(GameObject* object);
// Still pictures among the menu textures: the button logic leaves them alone.
bool IsStillPicture(int textureId);
// Plays one of the element's sounds, when it has a Sound component.
void PlayElementSound(GameObject* object, const char* path);
// True while the pointer, in screen coordinates, lies on the element's hit shape.
bool PointerOver(const GameObject* object);
