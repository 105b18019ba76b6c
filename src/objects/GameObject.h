#pragma once

#include <map>
#include <memory>

#include "objects/Component.h"

struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

using ComponentMap = std::map<int, std::unique_ptr<Component>>;

struct GameObject;

// A record's owned component map. A record is built holding a map with a new Name and a new Transform; the
// map and those two are made the first time anything looks at it, so the pool records a run never reaches
// hold no heap (the 100000 would keep about 30 MiB resident otherwise).
class ComponentMapPtr {
public:
    explicit ComponentMapPtr(GameObject* record) : owner(record) { }
    ComponentMap* operator->() const { return &Map(); }
    ComponentMap& operator*() const { return Map(); }

private:
    ComponentMap& Map() const
    {
        if (!map)
            Build();
        return *map;
    }
    void Build() const;

    GameObject* owner;
    mutable std::unique_ptr<ComponentMap> map;
};

// The debug outline the draw pass traces round a record in every layer pass while colliders are shown.
enum class DrawOutline : unsigned char {
    None,
    Square,     // the unit square placed by the Transform's worldMatrix (screen elements)
    SpawnArea,  // from the position up and to the right by the scale (spawners)
};

// One record of the object pool (or of the archetype table). Records never move, so plain
// pointers to them stay valid for the whole run.
struct GameObject {
    bool fadeOut = false;  // editor fade settings, copied from the archetype
    bool fadeIn = false;
    float fadeSettingDelay = 0.0f;
    int textureId = 0;       // -102 loading image, -103 loading dot, other negatives bind nothing
    int layer = 0;           // drawn when 1 to 6
    Rgba color;              // tint; alpha is also the fade state
    float fadeTime = 0.0f;   // seconds per 1.0 of alpha: positive fades in, negative out
    float fadeDelay = 0.0f;  // seconds before the fade starts
    ComponentMapPtr components;
    int typeId = -1;  // -1 free record, 0 taken but untyped
    // What the layers above decide about drawing, written by them before the draw pass reads it.
    bool drawHidden = false;  // every layer pass skips the record, its outline too
    bool drawOnTop = false;   // drawn after every layer, in layer and pool order
    DrawOutline drawOutline = DrawOutline::None;

    GameObject();
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The component of that type, made by the factory when absent (null only for a type it cannot make).
    Component* GetComponent(int type);
    Component* FindComponent(int type) const;
    // Takes ownership; replaces (and deletes) a component of the same type.
    void AddComponent(std::unique_ptr<Component> component);
    void RemoveComponent(int type);
    void CopyFromArchetype(const GameObject& source);
    void DeleteAllComponents();
    // Back to what a record without components shows: drawn in its layer, no outline.
    void ClearDrawFlags();

    template <class T>
    T* Find() const
    {
        return static_cast<T*>(FindComponent(T::kType));
    }
    template <class T>
    T* Get()
    {
        return static_cast<T*>(GetComponent(T::kType));
    }
};
