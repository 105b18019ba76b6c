#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "Vector.h"

namespace Tessark {

class Region;

// One entry of a tree: a box and what it stands for (a body or a navigation triangle).
struct Node {
    Vector size;  // full width and height
    Vector center;
    Region* region = nullptr;  // the Region whose entries hold this Node
    Region* root = nullptr;    // the tree the Node belongs to
    void* owner = nullptr;
    // The owner's collision group as the owner keeps it here (-1 for none), so that the step's broad
    // phase can pass over an entry without reading its owner.
    int group = -1;
    std::uint32_t indexRank = 0;  // its place in the step's picture of the tree (TouchIndex), while one stands
};

// A type-erased, non-owning callable taking a Node*. Copies are two pointers, so handing each
// child its own copy costs nothing and a query never allocates.
class NodeVisitor {
public:
    template <class F, class = std::enable_if_t<!std::is_same<std::decay_t<F>, NodeVisitor>::value>>
    NodeVisitor(F& function)  // NOLINT: implicit on purpose, visitors are written as lambdas
        : object_(&function), call_([](void* object, Node* node) { (*static_cast<F*>(object))(node); })
    { }
    void operator()(Node* node) const { call_(object_, node); }

private:
    void* object_;
    void (*call_)(void*, Node*);
};

// The box of an entry as the step's pair test reads it: low corner and full size.
struct EntryBox {
    float lowX, lowY, sizeX, sizeY;

    static EntryBox Of(const Vector& center, const Vector& size)
    {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
    // Overlap on both axes, touching included, in exactly the arithmetic of the step's pair test.
    // The four comparisons are all made (no early out): one well-predicted branch per entry instead of four.
    bool Touches(const EntryBox& other) const
    {
        return (lowX - other.sizeX <= other.lowX) & (other.lowX <= lowX + sizeX) & (lowY - other.sizeY <= other.lowY) &
               (other.lowY <= lowY + sizeY);
    }
};

// A square of the tree. A plain Region is a leaf and holds any number of entries.
class Region {
public:
    bool active = true;
    bool split = false;
    int capacity = 10;
    Vector size;
    Vector center;
    std::vector<Node*> entries;
    // boxes[i] is the box entries[i] had when it was stored; kept beside the pointers so that a query
    // can pass over the many entries that straddle a centre without touching them.
    std::vector<EntryBox> boxes;
    // The part of the plane whose points the descent from the root leads here: lowX < x <= highX and
    // lowY < y <= highY, a side on the tree's edge open (infinite), since outside boxes fall into the
    // outermost children.
    float cellLowX = -std::numeric_limits<float>::infinity(), cellHighX = std::numeric_limits<float>::infinity();
    float cellLowY = -std::numeric_limits<float>::infinity(), cellHighY = std::numeric_limits<float>::infinity();
    bool leaf = true;

    Region(const Vector& size_, const Vector& center_);
    virtual ~Region() = default;

    // Stores node at the deepest level that can take it; returns the Region that holds it.
    virtual Region* Insert(Node* node);
    virtual std::array<Region*, 4> Children();
    virtual std::array<const Region*, 4> Children() const;
    // Visits every Node on the paths the box descends: a superset of the overlapping ones.
    virtual void QueryBox(const Vector& center, const Vector& size, NodeVisitor visitor);
    // Visits every Node in the Regions the segment from origin to origin + direction may cross.
    virtual void QuerySegment(const Vector& origin, const Vector& direction, NodeVisitor visitor);
    // QueryBox, visiting only the entries whose stored box touches filter (same paths, same order).
    virtual void QueryBoxTouching(const Vector& center, const Vector& size, const EntryBox& filter,
                                  NodeVisitor visitor);

    // Entries change only through these two, which keep boxes in step with entries.
    void AddEntry(Node* node);
    // Removes the first occurrence; false when node is not here.
    bool RemoveEntry(Node* node);
    // Removes the first occurrence and appends node again with its current box, as Relocate does when
    // the box leads back here; false when node is not here.
    bool MoveEntryToEnd(Node* node);
    // Whether inserting node from the root would store it here again, were it taken out first.
    bool WouldKeep(const Node& node) const;
    void VisitTouching(const EntryBox& filter, NodeVisitor visitor) const;

protected:
    void VisitEntries(NodeVisitor visitor) const;
};

// Child index of a point: xBit * 2 + yBit, with strict comparisons against the centre.
inline int Quadrant(const Region& region, const Vector& p)
{
    return (p.x > region.center.x ? 2 : 0) + (p.y > region.center.y ? 1 : 0);
}

// Takes node out of its Region (if it is there) and inserts it again from the root.
void Relocate(Node* node);
// Takes node out of its Region for good; the owner frees it.
void RemoveNode(Node* node);

template <int N>
class Quadtree;

namespace detail {
template <int N>
struct ChildOf {
    using type = Quadtree<N - 1>;
};
template <>
struct ChildOf<0> {
    using type = Region;
};

// Shared by every level so the template bodies stay thin.
Region* InsertIntoLevel(Region& level, Region* const* children, Node* node);
void QueryBoxLevel(Region& level, Region* const* children, const Vector& center, const Vector& size,
                   NodeVisitor visitor);
void QuerySegmentLevel(Region& level, Region* const* children, const Vector& origin, const Vector& direction,
                       NodeVisitor visitor);
void QueryBoxTouchingLevel(Region& level, Region* const* children, const Vector& center, const Vector& size,
                           const EntryBox& filter, NodeVisitor visitor);

// The children of a split level a segment may cross: those its bounding box reaches, from low to high
// quadrant, less skipped (-1 when none is ruled out).
struct SegmentChildren {
    int low, high, skipped;
};
SegmentChildren ChildrenOnSegment(const Region& level, const Vector& origin, const Vector& direction);
}  // namespace detail

// A level with four children held by value: every level of the tree exists from construction on,
// and nothing but the entry lists is ever allocated afterwards.
template <int N>
class Quadtree : public Region {
public:
    using Child = typename detail::ChildOf<N>::type;

    Quadtree(const Vector& size_, const Vector& center_)
        : Region(size_, center_), children{{Child(Half(size_), Offset(center_, size_, 0)),
                                            Child(Half(size_), Offset(center_, size_, 1)),
                                            Child(Half(size_), Offset(center_, size_, 2)),
                                            Child(Half(size_), Offset(center_, size_, 3))}},
          links{{&children[0], &children[1], &children[2], &children[3]}}
    {
        leaf = false;
        const float infinity = std::numeric_limits<float>::infinity();
        SetCells(-infinity, infinity, -infinity, infinity);
    }

    // Gives this level and every level below its cell; each child takes its side of the centre lines.
    void SetCells(float lowX, float highX, float lowY, float highY)
    {
        cellLowX = lowX;
        cellHighX = highX;
        cellLowY = lowY;
        cellHighY = highY;
        for (int c = 0; c < 4; ++c) {
            const float x0 = (c & 2) ? center.x : lowX, x1 = (c & 2) ? highX : center.x;
            const float y0 = (c & 1) ? center.y : lowY, y1 = (c & 1) ? highY : center.y;
            if constexpr (N > 0) {
                children[c].SetCells(x0, x1, y0, y1);
            } else {
                children[c].cellLowX = x0;
                children[c].cellHighX = x1;
                children[c].cellLowY = y0;
                children[c].cellHighY = y1;
            }
        }
    }
    Quadtree(const Quadtree&) = delete;
    Quadtree& operator=(const Quadtree&) = delete;

    Region* Insert(Node* node) override { return detail::InsertIntoLevel(*this, links.data(), node); }
    std::array<Region*, 4> Children() override { return links; }
    std::array<const Region*, 4> Children() const override { return {{links[0], links[1], links[2], links[3]}}; }
    void QueryBox(const Vector& c, const Vector& s, NodeVisitor visitor) override
    {
        detail::QueryBoxLevel(*this, links.data(), c, s, visitor);
    }
    void QuerySegment(const Vector& origin, const Vector& direction, NodeVisitor visitor) override
    {
        detail::QuerySegmentLevel(*this, links.data(), origin, direction, visitor);
    }
    void QueryBoxTouching(const Vector& c, const Vector& s, const EntryBox& filter, NodeVisitor visitor) override
    {
        detail::QueryBoxTouchingLevel(*this, links.data(), c, s, filter, visitor);
    }

    std::array<Child, 4> children;

private:
    static Vector Half(const Vector& s) { return s * 0.5f; }
    static Vector Offset(const Vector& c, const Vector& s, int index)
    {
        const float dx = (index & 2) ? s.x * 0.25f : -s.x * 0.25f;
        const float dy = (index & 1) ? s.y * 0.25f : -s.y * 0.25f;
        return {c.x + dx, c.y + dy, c.z};
    }

    std::array<Region*, 4> links;
};

// QuerySegment with the visitor known at compile time: the same Regions in the same order, without a
// virtual call per level. The visitor gets each Region's whole entry list, so that it can fetch ahead.
template <class VisitEntries>
void WalkSegment(Region& leaf, const Vector&, const Vector&, VisitEntries& visit)
{
    visit(leaf.entries);
}

template <int N, class VisitEntries>
void WalkSegment(Quadtree<N>& level, const Vector& origin, const Vector& direction, VisitEntries& visit)
{
    visit(level.entries);
    if (!level.split)
        return;
    const detail::SegmentChildren reach = detail::ChildrenOnSegment(level, origin, direction);
    for (int xBit = reach.low >> 1; xBit <= reach.high >> 1; ++xBit)
        for (int yBit = reach.low & 1; yBit <= (reach.high & 1); ++yBit) {
            const int child = xBit * 2 + yBit;
            if (child != reach.skipped)
                WalkSegment(level.children[child], origin, direction, visit);
        }
}

}  // namespace Tessark
