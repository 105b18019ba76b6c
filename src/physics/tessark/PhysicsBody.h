#pragma once

#include <cstddef>
#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConvexMesh.h"
#include "Matrix.h"
#include "Quadtree.h"
#include "Vector.h"

struct GameObject;

namespace Tessark {

enum BodyType : int { circle = 0, convexMesh = 1 };

class PhysicsBody;

// A body's collision group: reads as an int, and is written only through PhysicsBody::SetMask, so that a
// step under way learns of every change (its broad phase passes over the groups a body ignores).
class BodyGroup {
public:
    operator int() const { return value_; }  // NOLINT: implicit on purpose, read like the int it is
    BodyGroup& operator=(const BodyGroup&) = delete;

private:
    friend class PhysicsBody;
    explicit BodyGroup(int value) : value_(value) { }
    int value_;
};

// A kinematic body: the step moves it by its velocity and pushes overlapping solid bodies apart;
// contacts change positions only, never velocities.
class PhysicsBody {
public:
    using Hook = std::function<void()>;
    using ContactHook = std::function<bool(PhysicsBody& other, int, Vector)>;

    bool enabled = true;
    int type = circle;    // circle or convexMesh; any other value behaves as a circle
    int colliderID = -1;  // index in the mesh table, -1 for none
    float mass = 0.0f;    // 0 is immovable; otherwise only the ratio of two masses matters
    float radius = 0.0f;
    Vector position;
    Vector velocity;
    Matrix3 matrix;
    BodyGroup mask{-1};   // collision group, -1 for none; written through SetMask
    ConvexMesh* polygon;  // always &worldMesh
    Hook preStep;
    ContactHook onContact;
    Hook postStep;
    GameObject* owner = nullptr;  // carried for the game, never read here
    ConvexMesh worldMesh;
    float restTime = 0.0f;  // seconds without velocity and without a box contact
    Vector boundsCenter;
    std::unique_ptr<Node> node;
    Vector boundsSize;
    bool touchable = false;  // preStep ran this step

    // Both constructors enter the body into BodyList and WorldTree.
    PhysicsBody(const std::string& meshName, int type, float radius, float mass);
    PhysicsBody(int colliderID, int type, float radius, float mass);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Sets mask (a group index, -1 for none); a change made by a hook during a step counts from the
    // step's next pair test on.
    void SetMask(int group);

    bool IsPolygon() const { return type == convexMesh; }
    // A polygon body without a usable mesh has no shape: it touches nothing and no query finds it.
    bool HasShape() const { return !IsPolygon() || !worldMesh.vertices.empty(); }

private:
    // What worldMesh was made from in the last prepare pass. worldMesh is the step's: made from the mesh
    // table and matrix, and moved only by the step's separations, so while neither changes it stands.
    struct MeshRecord {
        bool fresh = false;
        bool negativeZero = false;  // a coordinate of it is -0
        int collider = -1;
        std::uint64_t table = 0;
        Matrix3 matrix;
    };
    friend struct StepAccess;
    void EnterWorld();
    MeshRecord madeFrom_;
};

// Every live body in creation order; the bodies are owned by their creators.
// The list and the tree are never destroyed, so bodies owned by other static objects may leave
// the world safely at exit.
extern std::vector<PhysicsBody*>& BodyList;
// The broad phase over -512..512 on both axes: one Node per body.
extern Quadtree<5>& WorldTree;

// Advances the world by seconds (at most 0.5): pulls every enabled body's pose through preStep,
// moves and separates, reports contacts through onContact, hands back through postStep.
// Hooks may create bodies (they join the tree when the step ends) or end bodies other than the
// pair being reported.
void StepWorld(float seconds);
// The memory the step's picture of the tree holds between steps: what the largest world since the world
// last emptied needed.
std::size_t StepIndexBytes();

// Whether the step takes its shortcuts (on by default): its pair queries pass over the candidates of
// groups the querying body ignores before the pair test, a polygon whose matrix has not changed keeps
// the world mesh it has, and the shape tests answer before building the difference. Either way the step
// gives the same results to the bit; the switch is there to show it, and to measure the difference.
void SetStepShortcuts(bool on);

// Narrow phase and resolution of one candidate pair; exposed for tests.
void Collide(PhysicsBody& first, PhysicsBody& second);

}  // namespace Tessark
