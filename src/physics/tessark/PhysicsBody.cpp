#include "PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Check.h"
#include "CollisionGroups.h"
#include "Minkowski.h"
#include "TouchIndex.h"

namespace Tessark {

std::vector<PhysicsBody*>& BodyList = *new std::vector<PhysicsBody*>();
Quadtree<5>& WorldTree = *new Quadtree<5>(Vector(1024, 1024, 0), Vector(0, 0, 0));

PhysicsBody::PhysicsBody(const std::string& meshName, int type_, float radius_, float mass_)
    : PhysicsBody(FindMesh(meshName), type_, radius_, mass_)
{ }

PhysicsBody::PhysicsBody(int colliderID_, int type_, float radius_, float mass_)
    : type(type_), colliderID(colliderID_), mass(mass_), radius(radius_), polygon(&worldMesh)
{
    EnterWorld();
}

struct StepAccess {
    static PhysicsBody::MeshRecord& MadeFrom(PhysicsBody& body) { return body.madeFrom_; }
};

namespace {

// Gameplay may make or end bodies from inside the step (a contact handler that drops a pickup creates
// one). The tree must not change under a running query, nor the list under a running pass: while a
// step runs, new Nodes wait here and enter the tree at its end, and ended bodies leave a hole in the
// list and an ownerless Node in the tree, both cleared at the end.
struct StepState {
    bool running = false;
    bool holes = false;
    std::vector<Node*> pendingNodes;
    std::vector<std::unique_ptr<Node>> retiredNodes;
    // The tree as the move pass finds it: between the prepare pass and the end of the step it does not
    // change (new bodies wait, ended ones stay as ownerless entries).
    TouchIndex index;
    bool indexLive = false;  // the move pass runs: index pictures the tree
    bool shortcuts = true;   // SetStepShortcuts
    // ignoreRows[g]: the groups (bit by bit) group g ignores, as of Groups.changes == rowsAt.
    std::vector<std::uint64_t> ignoreRows;
    std::uint64_t rowsAt = ~std::uint64_t{0};
};

StepState& Step()
{
    static StepState& state = *new StepState();
    return state;
}

void FinishStepChanges(StepState& state)
{
    state.running = false;
    for (Node* node : state.pendingNodes)
        node->region = WorldTree.Insert(node);
    state.pendingNodes.clear();
    for (std::unique_ptr<Node>& node : state.retiredNodes)
        RemoveNode(node.get());
    state.retiredNodes.clear();
    if (state.holes)
        BodyList.erase(std::remove(BodyList.begin(), BodyList.end(), nullptr), BodyList.end());
    state.holes = false;
    if (BodyList.empty())
        state.index.Release();
}

}  // namespace

void PhysicsBody::SetMask(int group)
{
    if (mask.value_ == group)
        return;
    mask.value_ = group;
    node->group = group;
    ++Groups.changes;
    if (Step().indexLive)
        Step().index.Regroup(*node);
}

void SetStepShortcuts(bool on) { Step().shortcuts = on; }

void PhysicsBody::EnterWorld()
{
    BodyList.push_back(this);
    node = std::make_unique<Node>();
    node->size = Vector(2, 2, 0);
    node->center = Vector(0, 0, 0);
    node->root = &WorldTree;
    node->owner = this;
    if (Step().running)
        Step().pendingNodes.push_back(node.get());
    else
        node->region = WorldTree.Insert(node.get());
}

PhysicsBody::~PhysicsBody()
{
    StepState& state = Step();
    if (!state.running) {
        BodyList.erase(std::remove(BodyList.begin(), BodyList.end(), this), BodyList.end());
        RemoveNode(node.get());
        // The world is gone (a level ended): its picture need not keep that level's size.
        if (BodyList.empty())
            state.index.Release();
        return;
    }
    std::replace(BodyList.begin(), BodyList.end(), this, static_cast<PhysicsBody*>(nullptr));
    state.holes = true;
    const auto pending = std::find(state.pendingNodes.begin(), state.pendingNodes.end(), node.get());
    if (pending != state.pendingNodes.end()) {
        state.pendingNodes.erase(pending);
        return;
    }
    node->owner = nullptr;
    if (state.indexLive)
        state.index.Forget(*node);
    state.retiredNodes.push_back(std::move(node));
}

namespace {

constexpr float kMaxStep = 0.5f;
constexpr float kSleepAfter = 1.0f;

bool ZeroColumns(const Matrix3& m)
{
    const float first = m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0];
    const float second = m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1];
    return first == 0.0f && second == 0.0f;
}

// A scale of 0 would collapse the shape to a point; keep the place, drop the collapse.
void GuardDegenerateMatrix(Matrix3& m)
{
    if (!ZeroColumns(m))
        return;
    const float tx = m.m[0][2];
    const float ty = m.m[1][2];
    m = Matrix3::Identity();
    m.m[0][2] = tx;
    m.m[1][2] = ty;
}

void ComputePolygonBounds(PhysicsBody& body)
{
    float minX = 3.4028235e38f, minY = 3.4028235e38f;
    float maxX = -3.4028235e38f, maxY = -3.4028235e38f;
    for (const Vector& v : body.worldMesh.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    body.boundsSize = Vector(maxX - minX, maxY - minY, 0);
    body.boundsCenter = Vector(minX + body.boundsSize.x * 0.5f, minY + body.boundsSize.y * 0.5f, 0);
}

bool NegativeZeroIn(const Vector& v)
{
    return (v.x == 0.0f && std::signbit(v.x)) || (v.y == 0.0f && std::signbit(v.y)) ||
           (v.z == 0.0f && std::signbit(v.z));
}

bool HasNegativeZero(const ConvexMesh& mesh)
{
    return NegativeZeroIn(mesh.center) || std::any_of(mesh.vertices.begin(), mesh.vertices.end(), NegativeZeroIn);
}

void PrepareBody(PhysicsBody& body)
{
    body.touchable = false;
    if (body.preStep) {
        body.preStep();
        body.touchable = true;
    }
    GuardDegenerateMatrix(body.matrix);
    if (body.IsPolygon()) {
        const ConvexMesh* source = MeshAt(body.colliderID);
        if (source) {
            // A body at rest keeps its matrix: its polygon is the one the last step made, unless a
            // contact moved it since.
            auto& made = StepAccess::MadeFrom(body);
            if (!Step().shortcuts || !made.fresh || made.collider != body.colliderID ||
                made.table != MeshTableClears() || std::memcmp(&made.matrix, &body.matrix, sizeof(Matrix3)) != 0) {
                TransformMesh(body.worldMesh, *source, body.matrix);
                made = {true, HasNegativeZero(body.worldMesh), body.colliderID, MeshTableClears(), body.matrix};
            }
            ComputePolygonBounds(body);
        } else {
            StepAccess::MadeFrom(body).fresh = false;
            // No mesh to stand on: the body keeps a point box at its position and has no shape.
            body.worldMesh.vertices.clear();
            body.worldMesh.normals.clear();
            body.boundsCenter = Vector(body.position.x, body.position.y, 0);
            body.boundsSize = Vector();
        }
    } else {
        body.boundsCenter = body.position;
        body.boundsSize = Vector(2 * body.radius, 2 * body.radius, 0);
    }
    body.node->size = body.boundsSize;
    body.node->center = body.boundsCenter;
    // A body made during this step has no Region yet: it waits for the end of the step, which inserts it
    // with the box it has then. Inserting it here as well would store it twice.
    Node* node = body.node.get();
    if (!node->region)
        return;
    // Most bodies stay in their Region from one step to the next: Relocate would take them out and
    // store them at the end of the same list, which is done here without the descent from the root.
    if (!node->region->WouldKeep(*node) || !node->region->MoveEntryToEnd(node))
        Relocate(node);
}

EntryBox BoundsOf(const PhysicsBody& body) { return EntryBox::Of(body.boundsCenter, body.boundsSize); }

// Boxes from the prepare pass; touching counts as overlap.
bool BoundsOverlap(const PhysicsBody& a, const PhysicsBody& b) { return BoundsOf(a).Touches(BoundsOf(b)); }

// The share of the separation the first body takes.
float MoveShare(float m1, float m2)
{
    if (m1 == 0.0f)
        return 0.0f;
    if (m2 == 0.0f)
        return 1.0f;
    return 1.0f - m1 / (m2 + m1);
}

// Whether adding the zero move d leaves every coordinate as it is: it turns a -0 into +0 where it adds +0.
bool ZeroMoveLeavesMesh(const ConvexMesh& mesh, const Vector& d)
{
    auto turnsSign = [&d](const Vector& v) {
        return (v.x == 0.0f && std::signbit(v.x) && !std::signbit(d.x)) ||
               (v.y == 0.0f && std::signbit(v.y) && !std::signbit(d.y)) ||
               (v.z == 0.0f && std::signbit(v.z) && !std::signbit(d.z));
    };
    return !turnsSign(mesh.center) && std::none_of(mesh.vertices.begin(), mesh.vertices.end(), turnsSign);
}

// An immovable partner is moved by zero: while its mesh is the one the prepare pass made, a move that
// changes no coordinate is passed over and the mesh stays made.
void MoveMesh(PhysicsBody& body, const Vector& d)
{
    auto& made = StepAccess::MadeFrom(body);
    const bool zero = d.x == 0.0f && d.y == 0.0f && d.z == 0.0f;
    if (zero && made.fresh && (!made.negativeZero || ZeroMoveLeavesMesh(body.worldMesh, d)))
        return;
    made.fresh = false;
    TranslateMesh(body.worldMesh, d);
}

// With the shortcuts the overlap and the separation are found without building the difference.
bool CollidePolygons(PhysicsBody& first, PhysicsBody& second, bool solid, float share)
{
    GJK::MinkowskiDifference& difference = GJK::SharedDifference();
    Vector p;
    if (Step().shortcuts) {
        if (!GJK::MinkowskiDifference::Overlaps(first.worldMesh, second.worldMesh, p))
            return false;
    } else {
        difference.Build(first.worldMesh, second.worldMesh);
        if (!difference.ContainsOrigin())
            return false;
        p = difference.PenetrationVector();
    }
    if (solid) {
        const Vector firstMove = -(p * share);
        const Vector secondMove = p * (1.0f - share);
        first.position += firstMove;
        MoveMesh(first, firstMove);
        second.position += secondMove;
        MoveMesh(second, secondMove);
    }
    return true;
}

bool CollideCircles(PhysicsBody& first, PhysicsBody& second, bool solid, float share)
{
    const float R = first.radius + second.radius;
    const Vector d = second.position - first.position;
    if (!(R * R >= d.x * d.x + d.y * d.y))
        return false;
    if (solid) {
        const Vector s = CircleSeparation(R, d);
        first.position += s * share;
        second.position += s * (share - 1.0f);
    }
    return true;
}

// The rounded difference is always polygon minus circle centre; sign tells which side is first.
bool CollidePolygonCircle(PhysicsBody& polygonBody, PhysicsBody& circleBody, bool polygonFirst, bool solid, float share)
{
    GJK::CircleMinkowskiDifference& difference = GJK::SharedRoundedDifference();
    Vector rounded;
    if (Step().shortcuts) {
        if (!GJK::CircleMinkowskiDifference::OverlapsRounded(circleBody.radius, polygonBody.worldMesh,
                                                             circleBody.position, rounded))
            return false;
    } else {
        difference.BuildRounded(circleBody.radius, polygonBody.worldMesh, circleBody.position);
        int corner = -1;
        if (!difference.ContainsOriginRounded(corner))
            return false;
        rounded = difference.RoundedPenetrationVector(corner);
    }
    if (solid) {
        const Vector p = polygonFirst ? rounded : -rounded;
        PhysicsBody& first = polygonFirst ? polygonBody : circleBody;
        PhysicsBody& second = polygonFirst ? circleBody : polygonBody;
        const Vector firstMove = -(p * share);
        const Vector secondMove = p * (1.0f - share);
        first.position += firstMove;
        second.position += secondMove;
        MoveMesh(polygonBody, polygonFirst ? firstMove : secondMove);
    }
    return true;
}

bool TestShapes(PhysicsBody& first, PhysicsBody& second, bool solid, float share)
{
    if (first.IsPolygon() && second.IsPolygon())
        return CollidePolygons(first, second, solid, share);
    if (first.IsPolygon())
        return CollidePolygonCircle(first, second, true, solid, share);
    if (second.IsPolygon())
        return CollidePolygonCircle(second, first, false, solid, share);
    return CollideCircles(first, second, solid, share);
}

}  // namespace

void Collide(PhysicsBody& first, PhysicsBody& second)
{
    if (!first.touchable || !second.touchable || &first == &second || !second.enabled)
        return;
    const int interaction = (first.mask == -1 || second.mask == -1) ? kSolid : InteractionOf(first.mask, second.mask);
    if (interaction == kIgnore)
        return;
    if (first.mass == 0.0f && second.mass == 0.0f)
        return;
    if (!first.HasShape() || !second.HasShape())
        return;
    if (!BoundsOverlap(first, second))
        return;

    first.restTime = 0.0f;
    second.restTime = 0.0f;
    const float share = MoveShare(first.mass, second.mass);
    if (!TestShapes(first, second, interaction == kSolid, share))
        return;

    const Vector zero(0, 0, 0);
    if (first.onContact)
        first.onContact(second, -1, zero);
    if (second.onContact)
        second.onContact(first, -1, zero);
}

namespace {

// The groups a body of mask ignores, as the query filter takes them: groups 0 to 62, from the table as
// it is now.
std::uint64_t IgnoredBy(int mask, StepState& state)
{
    if (state.rowsAt != Groups.changes) {
        const int count = std::min(CollisionGroupCount(), static_cast<int>(TouchIndex::kUnfilteredGroup));
        state.ignoreRows.assign(static_cast<size_t>(count), 0);
        for (int a = 0; a < count; ++a)
            for (int b = 0; b < count; ++b)
                if (InteractionOf(a, b) == kIgnore)
                    state.ignoreRows[static_cast<size_t>(a)] |= std::uint64_t{1} << b;
        state.rowsAt = Groups.changes;
    }
    return mask >= 0 && mask < static_cast<int>(state.ignoreRows.size()) ? state.ignoreRows[static_cast<size_t>(mask)]
                                                                         : 0;
}

void MoveAndCollide(PhysicsBody& body, float dt, StepState& state)
{
    body.position += body.velocity * dt;
    if (body.velocity.x * body.velocity.x + body.velocity.y * body.velocity.y != 0.0f)
        body.restTime = 0.0f;
    else
        body.restTime += dt;
    if (body.restTime >= kSleepAfter)
        return;
    // A partner that can pass the pair test is enabled and touchable, so it was boxed in this step's
    // prepare pass together with its Node: the box stored in the tree is its box, and entries whose
    // box misses this body's can be passed over without looking at them.
    auto visit = [&body](Node* node) {
        if (node->owner)
            Collide(body, *static_cast<PhysicsBody*>(node->owner));
    };
    auto visitOwner = [&body](Node*, void* owner) {
        if (owner)
            Collide(body, *static_cast<PhysicsBody*>(owner));
    };
    const EntryBox bounds = BoundsOf(body);
    // Candidates of a group the body ignores would leave the pair test at once: passed over unread.
    TouchIndex::GroupFilter groups;
    if (state.shortcuts) {
        groups.ignored = IgnoredBy(body.mask, state);
        groups.changes = &Groups.changes;
    }
    if (!state.index.VisitTouching(body.position, body.boundsSize, bounds, groups, visitOwner))
        WorldTree.QueryBoxTouching(body.position, body.boundsSize, bounds, visit);
}

}  // namespace

std::size_t StepIndexBytes() { return Step().index.HeldBytes(); }

namespace {

// Between steps: every listed body is live and listed once, owns its Node, and its Node stands for it
// in the world tree; nothing waits to enter the tree and no list hole is left. Sorting a copy of the
// list costs a little each step, in checking builds only.
void ValidateWorld()
{
#if TESSARK_CHECKS_ON
    TESSARK_CHECK(!Step().running);
    TESSARK_CHECK(Step().pendingNodes.empty());
    std::vector<const PhysicsBody*> seen(BodyList.begin(), BodyList.end());
    std::sort(seen.begin(), seen.end());
    TESSARK_CHECK(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    for (const PhysicsBody* body : BodyList) {
        TESSARK_CHECK(body != nullptr);
        TESSARK_CHECK(body->node != nullptr);
        TESSARK_CHECK(body->node->owner == body);
        TESSARK_CHECK(body->node->root == &WorldTree);
        TESSARK_CHECK(body->polygon == &body->worldMesh);
    }
#endif
}

}  // namespace

void StepWorld(float seconds)
{
    ValidateWorld();
    const float dt = seconds > kMaxStep ? kMaxStep : seconds;
    StepState& state = Step();
    state.running = true;
    // Index loops, re-reading the list: a hook may append a body (or end one, leaving a hole).
    for (size_t i = 0; i < BodyList.size(); ++i)
        if (PhysicsBody* body = BodyList[i]; body && body->enabled)
            PrepareBody(*body);
    state.index.Build(WorldTree);
    state.indexLive = true;
    for (size_t i = 0; i < BodyList.size(); ++i)
        if (PhysicsBody* body = BodyList[i]; body && body->enabled)
            MoveAndCollide(*body, dt, state);
    state.indexLive = false;
    for (size_t i = 0; i < BodyList.size(); ++i)
        if (PhysicsBody* body = BodyList[i]; body && body->postStep)
            body->postStep();
    FinishStepChanges(state);
    ValidateWorld();
}

}  // namespace Tessark
