#pragma once

#include <iosfwd>
#include <memory>

namespace Json {
class Value;
}

struct GameObject;

// Component type ids; they double as the iteration order of an object's components.
namespace ComponentType {
enum : int {
    Base = 0,
    Name = 1,
    Transform = 2,
    Collision = 3,
    Sound = 4,
    Target = 5,
    Shooter = 6,
    Swing = 7,
    UI = 8,
    Shield = 9,
    Animation = 10,
    Spawner = 11,
    EnemyShooter = 12,
    EnemySwing = 13,
    ParticleEmitter = 14,
    AI = 15,
    Function = 16,
    None = 17,  // a file key that names no component
};
}

class Component {
public:
    int type;
    GameObject* owner = nullptr;

    explicit Component(int componentType) : type(componentType) { }
    virtual ~Component();

    virtual void Update() = 0;
    // A copy with the same field values; the caller sets the owner.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Appends the component's block to a level file; components that are never saved write nothing.
    virtual void WriteJson(std::ostream& out, bool newlines, bool tabs) const;
    virtual void DrawEditorPanel();
    virtual void ReadJson(const Json::Value& block);
};

// The name the object editor shows for a component type.
const char* ComponentEditorName(int type);
