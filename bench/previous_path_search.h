#pragma once

// The path search as it stood before its open list moved to cost buckets, kept so that benchmarks can
// run the old and the new search side by side on the same machine state. It reads the mesh through
// Tessark's public records and builds its own table of moves; Prepare() must follow every mesh load.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tessark/NavMesh.h"

namespace PreviousPathSearch {

using Tessark::NavLink;
using Tessark::NavMeshData;
using Tessark::NavPortal;
using Tessark::NavTriangle;
using Tessark::Vector;

inline float Distance2(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The ways on from a portal, per side it is entered from, copied out of the triangle's links so that a
// search reads one short run of memory per node instead of hopping from the triangle to the portals.
struct Move {
    int target = -1;  // portal index, -1 where there is none
    float distance = -1.0f;
    int into = -1;  // the triangle the target leads into
    int side = 0;   // 0 when that is the target's first triangle
};
// Index 2 * portal + side, where side 0 means entering the portal's first triangle.
inline std::vector<std::array<Move, 6>> Moves;

inline const NavTriangle* OtherSide(const NavPortal& portal, const NavTriangle* side)
{
    return portal.firstTriangle == side ? portal.secondTriangle : portal.firstTriangle;
}

inline void Prepare()
{
    Moves.assign(2 * NavMeshData.portals.size(), {});
    for (const NavPortal& portal : NavMeshData.portals)
        for (int side = 0; side < 2; ++side) {
            const NavTriangle& triangle = side == 0 ? *portal.firstTriangle : *portal.secondTriangle;
            const int edge = side == 0 ? portal.firstEdge : portal.secondEdge;
            const int slot = side == 0 ? portal.firstSlot : portal.secondSlot;
            std::array<Move, 6>& moves = Moves[2 * static_cast<size_t>(portal.index) + static_cast<size_t>(side)];
            for (int n = 0; n < 6; ++n) {
                const NavLink& link = triangle.links[edge][slot][n];
                const NavPortal* target = triangle.portals[link.edge][link.slot];
                if (!target)
                    continue;
                Move& move = moves[static_cast<size_t>(n)];
                const NavTriangle* into = OtherSide(*target, &triangle);
                move = {target->index, link.distance, into->index, into == target->firstTriangle ? 0 : 1};
            }
        }
}

struct PathNode {
    float cost = -1.0f;
    const NavPortal* portal = nullptr;
    const NavTriangle* next = nullptr;  // the triangle this node leads into
    PathNode* parent = nullptr;
    PathNode* child = nullptr;
    int side = 0;  // 0 when next is the portal's first triangle
    bool closed = false;
};

// The open list of a search, in walk order; entries are read through their nodes, whose costs may have
// fallen since they went in. An insertion from the cursor stops before the first entry that costs more
// than the limit, and that entry is always a "record": an entry dearer than every entry from the cursor
// up to it. The records, kept in their own array, cost strictly more the farther they lie, so the stop is
// found by a binary search instead of a walk over every entry. The entries themselves form a linked list,
// so an insertion moves nothing.
//
// The records change in three ways, each handled where it happens: a new entry is a record when it costs
// more than the record before it; a node whose cost falls can only have been a record at its first entry,
// and the entries up to the next record are looked at again; when the cursor moves on, the entries up to
// the next record are looked at again.
class OpenList {
public:
    void Clear()
    {
        entries_.clear();
        records_.clear();
        tail_ = cursor_ = kNone;
    }

    // The entry under the walk's cursor, or null past the end.
    PathNode* Current() const { return cursor_ == kNone ? nullptr : entries_[cursor_].node; }

    void Advance()
    {
        // The cursor's entry is always the nearest record.
        records_.pop_back();
        cursor_ = entries_[cursor_].next;
        if (cursor_ != kNone && cursor_ != NearestRecord())
            CollectRecords(cursor_, NearestRecord(), -std::numeric_limits<float>::infinity(), records_.size());
    }

    // From the cursor (before the walk starts, the first entry) steps past every entry whose cost is within
    // 0.001 of the node's or below (compared in double precision), and inserts the node before the first
    // entry that costs more.
    void Insert(PathNode* node)
    {
        const size_t stop = RecordsAbove(static_cast<double>(node->cost) + 0.001);
        const int entry = static_cast<int>(entries_.size());
        entries_.push_back({node, kNone, kNone});
        if (stop == 0)
            LinkAtEnd(entry);
        else
            LinkBefore(entry, records_[stop - 1].entry);
        const bool beforeCursor = stop == records_.size();
        if (beforeCursor)
            cursor_ = entry;  // only while seeding: the walk's own entry never costs more than the limit
        if (beforeCursor || node->cost > records_[stop].cost)
            AddRecord(stop, entry, node->cost);
    }

    // Lowers a waiting node's cost, keeping the records right.
    void Lower(PathNode* node, float cost)
    {
        // Records cost strictly different amounts, so at most one holds the old cost: the node's first entry.
        const size_t at = RecordsAbove(static_cast<double>(node->cost));
        const bool isRecord = at < records_.size() && entries_[records_[at].entry].node == node;
        node->cost = cost;
        if (!isRecord)
            return;  // lowering an entry that was no record changes no record
        const int entry = records_[at].entry;
        const int stop = at > 0 ? records_[at - 1].entry : kNone;
        const float floor = at + 1 < records_.size() ? records_[at + 1].cost : -std::numeric_limits<float>::infinity();
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(at));
        CollectRecords(entry, stop, floor, at);
    }

private:
    static constexpr int kNone = -1;

    struct Record {
        float cost;
        int entry;
    };

    struct Entry {
        PathNode* node;
        int next;
        int previous;
    };

    // How many records cost more than the limit: they come first in records_.
    size_t RecordsAbove(double limit) const
    {
        size_t low = 0, high = records_.size();
        while (low < high) {
            const size_t middle = (low + high) / 2;
            if (static_cast<double>(records_[middle].cost) > limit)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    int NearestRecord() const { return records_.empty() ? kNone : records_.back().entry; }

    void AddRecord(size_t at, int entry, float cost)
    {
        records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), Record{cost, entry});
    }

    void LinkAtEnd(int entry)
    {
        entries_[entry].previous = tail_;
        if (tail_ != kNone)
            entries_[tail_].next = entry;
        tail_ = entry;
    }
    void LinkBefore(int entry, int after)
    {
        const int before = entries_[after].previous;
        entries_[entry].previous = before;
        entries_[entry].next = after;
        entries_[after].previous = entry;
        if (before != kNone)
            entries_[before].next = entry;
    }

    // The records among the entries from first up to stop (not included), all after a record costing
    // floor; they go into records_ at index at, farthest first.
    void CollectRecords(int first, int stop, float floor, size_t at)
    {
        float highest = floor;
        for (int entry = first; entry != stop; entry = entries_[entry].next) {
            const float cost = entries_[entry].node->cost;
            if (cost > highest) {
                highest = cost;
                AddRecord(at, entry, cost);  // each one lies farther than the last, so before it
            }
        }
    }

    std::vector<Entry> entries_;  // linked in walk order
    // Farthest (dearest) first, the cursor's entry last; a record's cost is its node's, kept beside it.
    std::vector<Record> records_;
    int tail_ = kNone;
    int cursor_ = kNone;
};

// The cheapest node still waiting, for ending the walk early. Entries are pushed whenever a node gets a
// cost; stale ones (closed, or a cost since lowered) are dropped when they reach the top.
class WaitingCosts {
public:
    void Clear()
    {
        heap_.clear();
        active_ = false;
    }
    // Nothing is kept until the first arrival: only then does the walk start asking.
    void Start(const std::vector<PathNode>& nodes)
    {
        active_ = true;
        heap_.clear();
        for (const PathNode& node : nodes)
            if (node.cost != -1.0f && !node.closed)
                heap_.push_back({node.cost, &node});
        std::make_heap(heap_.begin(), heap_.end(), Greater);
    }
    void Push(const PathNode* node)
    {
        if (!active_)
            return;
        heap_.push_back({node->cost, node});
        std::push_heap(heap_.begin(), heap_.end(), Greater);
    }
    // True when every node still waiting costs at least cost.
    bool NoneBelow(float cost)
    {
        while (!heap_.empty() && (heap_.front().node->closed || heap_.front().cost != heap_.front().node->cost)) {
            std::pop_heap(heap_.begin(), heap_.end(), Greater);
            heap_.pop_back();
        }
        return heap_.empty() || !(heap_.front().cost < cost);
    }

private:
    struct Entry {
        float cost;
        const PathNode* node;
    };
    static bool Greater(const Entry& a, const Entry& b) { return a.cost > b.cost; }
    std::vector<Entry> heap_;
    bool active_ = false;
};

// Search storage kept between calls: paths are asked for every frame.
struct SearchScratch {
    std::vector<PathNode> nodes;
    OpenList open;
    WaitingCosts waiting;
};

inline SearchScratch& Scratch()
{
    static SearchScratch scratch;
    return scratch;
}

inline void SeedStart(SearchScratch& search, const NavTriangle* start, const Vector& S)
{
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const NavPortal* portal = start->portals[j][k];
            if (!portal)
                continue;
            PathNode& node = search.nodes[portal->index];
            node.cost = Distance2(S, portal->position);
            node.portal = portal;
            node.next = OtherSide(*portal, start);
            node.side = node.next == portal->firstTriangle ? 0 : 1;
            search.open.Insert(&node);
            search.waiting.Push(&node);
        }
}

inline void Expand(SearchScratch& search, PathNode& node)
{
    const size_t index = static_cast<size_t>(&node - search.nodes.data());
    for (const Move& move : Moves[2 * index + static_cast<size_t>(node.side)]) {
        if (move.target < 0)
            continue;
        PathNode& reached = search.nodes[static_cast<size_t>(move.target)];
        if (reached.closed)
            continue;
        const float w = node.cost + move.distance;
        if (reached.cost != -1.0f && !(reached.cost > w))
            continue;
        reached.parent = &node;
        reached.portal = &NavMeshData.portals[static_cast<size_t>(move.target)];
        if (reached.cost == -1.0f)
            reached.cost = w;
        else
            search.open.Lower(&reached, w);
        reached.next = &NavMeshData.triangles[static_cast<size_t>(move.into)];
        reached.side = move.side;
        search.open.Insert(&reached);
        search.waiting.Push(&reached);
    }
}

inline void FindPath(const Vector& start, const Vector& goal, std::vector<Vector>& path)
{
    path.clear();
    const NavTriangle* startTriangle = Tessark::FindNavTriangle(start);
    const NavTriangle* goalTriangle = Tessark::FindNavTriangle(goal);
    if (!startTriangle || !goalTriangle || startTriangle == goalTriangle) {
        path.push_back(goal);
        return;
    }

    SearchScratch& search = Scratch();
    search.nodes.assign(NavMeshData.portals.size(), PathNode());
    search.open.Clear();
    search.waiting.Clear();
    SeedStart(search, startTriangle, start);

    // Dijkstra over the reachable graph, not stopping at the first arrival: a later, cheaper arrival
    // still wins. The walk ends early only once every waiting node costs at least the best arrival, as
    // nothing reached from them could then improve on it.
    float bestGoalCost = -1.0f;
    PathNode* goalParent = nullptr;
    for (PathNode* current = search.open.Current(); current; search.open.Advance(), current = search.open.Current()) {
        if (goalParent && search.waiting.NoneBelow(bestGoalCost))
            break;
        PathNode& node = *current;
        if (node.closed)
            continue;
        node.closed = true;
        if (node.next == goalTriangle) {
            const float total = node.cost + Distance2(node.portal->position, goal);
            if (bestGoalCost == -1.0f || bestGoalCost > total) {
                if (!goalParent)
                    search.waiting.Start(search.nodes);
                bestGoalCost = total;
                goalParent = &node;
            }
            continue;
        }
        Expand(search, node);
    }
    if (!goalParent) {
        path.push_back(goal);
        return;
    }

    PathNode* seed = goalParent;
    for (size_t guard = 0; seed->parent && guard < search.nodes.size(); ++guard) {
        seed->parent->child = seed;
        seed = seed->parent;
    }
    for (PathNode* node = seed; node; node = node->child) {
        path.push_back(node->portal->position);
        if (node == goalParent)
            break;
    }
    path.push_back(goal);
}

}  // namespace PreviousPathSearch
