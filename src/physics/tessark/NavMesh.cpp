#include "NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>

namespace Tessark {

NavMesh NavMeshData;
Quadtree<4>& NavTree = *new Quadtree<4>(Vector(1024, 1024, 0), Vector(0, 0, 0));

namespace {

float Distance2(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// True at the end of the input (only blanks left).
bool AtEnd(std::istream& in)
{
    in >> std::ws;
    return in.eof();
}

// Reads vertices until a terminator other than ';'. Returns false when a record broke off,
// in which case no triangles follow.
bool ReadVertices(std::istream& in, std::vector<Vector>& vertices)
{
    while (true) {
        if (AtEnd(in)) return false;
        float x = 0, y = 0;
        char separator = 0, terminator = 0;
        if (!(in >> x >> separator >> y)) {
            std::cout << "Navigation mesh: malformed vertex record " << vertices.size() << "\n";
            return false;
        }
        // A record without its terminator is incomplete and adds nothing.
        if (!(in >> terminator)) return false;
        vertices.emplace_back(x, y, 0.0f);
        if (terminator != ';') return true;
    }
}

void ReadTriangles(std::istream& in, std::vector<NavCorners>& triangles)
{
    while (!AtEnd(in)) {
        NavCorners corners{};
        char first = 0, second = 0, terminator = 0;
        if (!(in >> corners[0] >> first >> corners[1] >> second >> corners[2])) {
            std::cout << "Navigation mesh: malformed triangle record " << triangles.size() << ", the rest is ignored\n";
            return;
        }
        triangles.push_back(corners);
        if (!(in >> terminator)) return;
    }
}

void ClearNavMesh()
{
    for (NavTriangle& triangle : NavMeshData.triangles) RemoveNode(triangle.node.get());
    NavMeshData.triangles.clear();
    NavMeshData.portals.clear();
}

// Keeps the triangles whose corners all name a vertex; reports the others in one line.
std::vector<NavCorners> ValidTriangles(const std::vector<Vector>& vertices, const std::vector<NavCorners>& triangles)
{
    std::vector<NavCorners> valid;
    valid.reserve(triangles.size());
    const int count = static_cast<int>(vertices.size());
    for (const NavCorners& corners : triangles) {
        const bool inRange = std::all_of(corners.begin(), corners.end(), [count](int v) { return v >= 0 && v < count; });
        if (inRange) valid.push_back(corners);
    }
    if (valid.size() != triangles.size())
        std::cout << "Navigation mesh: " << triangles.size() - valid.size()
                  << " triangle(s) name a vertex outside the vertex list and are left out\n";
    return valid;
}

void BuildTriangle(NavTriangle& triangle, const std::vector<Vector>& vertices, const NavCorners& corners, int index)
{
    triangle.index = index;
    float minX = 3.4028235e38f, minY = 3.4028235e38f;
    float maxX = -3.4028235e38f, maxY = -3.4028235e38f;
    for (int k = 0; k < 3; ++k) {
        const Vector& v = vertices[corners[k]];
        triangle.vertices[k] = v;
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    for (int k = 0; k < 3; ++k) {
        const Vector e = triangle.vertices[(k + 1) % 3] - triangle.vertices[k];
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        triangle.normals[k] = length != 0.0f ? Vector(-e.y / length, e.x / length, 0.0f) : Vector();
    }
    triangle.boxSize = Vector(maxX - minX, maxY - minY, 0);
    triangle.boxCenter = Vector((minX + maxX) / 2, (minY + maxY) / 2, 0);
    triangle.node = std::make_unique<Node>();
    triangle.node->size = triangle.boxSize;
    triangle.node->center = triangle.boxCenter;
    triangle.node->root = &NavTree;
    triangle.node->owner = &triangle;
    triangle.node->region = NavTree.Insert(triangle.node.get());
}

// Three portals along the shared edge from a to b of the lower-indexed triangle.
void AddPortals(NavTriangle& first, int firstEdge, NavTriangle& second, int secondEdge, const Vector& a,
                const Vector& b, float clearance)
{
    const float length = Distance2(a, b);
    const float t = length != 0.0f ? clearance / length : 0.0f;
    const float u = 1.0f - t;
    const Vector p0 = a * t + b * u;
    const Vector p2 = a * u + b * t;
    const Vector points[3] = {p0, (p0 + p2) * 0.5f, p2};
    for (int slot = 0; slot < 3; ++slot) {
        NavPortal portal;
        portal.index = static_cast<int>(NavMeshData.portals.size());
        portal.position = points[slot];
        portal.firstTriangle = &first;
        portal.firstEdge = firstEdge;
        portal.firstSlot = slot;
        portal.secondTriangle = &second;
        portal.secondEdge = secondEdge;
        portal.secondSlot = 2 - slot;
        NavMeshData.portals.push_back(portal);
    }
}

void LinkNeighbours(const std::vector<NavCorners>& corners, const std::vector<std::vector<int>>& trianglesOfVertex,
                    float clearance)
{
    std::vector<NavTriangle>& triangles = NavMeshData.triangles;
    for (size_t i = 0; i < triangles.size(); ++i) {
        for (int e = 0; e < 3; ++e) {
            const int a = corners[i][e];
            const int b = corners[i][(e + 1) % 3];
            for (int u : trianglesOfVertex[a]) {
                const NavCorners& other = corners[u];
                const int q = static_cast<int>(std::find(other.begin(), other.end(), a) - other.begin());
                const int d = (q + 2) % 3;
                if (other[d] != b) continue;
                triangles[i].neighbors[e] = &triangles[u];
                if (static_cast<int>(i) < u)
                    AddPortals(triangles[i], e, triangles[u], d, triangles[i].vertices[e],
                               triangles[i].vertices[(e + 1) % 3], clearance);
            }
        }
    }
}

void StorePortals()
{
    for (NavPortal& portal : NavMeshData.portals) {
        portal.firstTriangle->portals[portal.firstEdge][portal.firstSlot] = &portal;
        portal.secondTriangle->portals[portal.secondEdge][portal.secondSlot] = &portal;
    }
}

void FillLinks(NavTriangle& triangle)
{
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const NavPortal* from = triangle.portals[j][k];
            for (int n = 0; n < 6; ++n) {
                NavLink& link = triangle.links[j][k][n];
                link.edge = (j + 1 + n / 3) % 3;
                link.slot = n % 3;
                const NavPortal* to = triangle.portals[link.edge][link.slot];
                link.distance = from && to ? Distance2(from->position, to->position) : -1.0f;
            }
        }
}

// The ways on from a portal, per side it is entered from, copied out of the triangle's links so that a
// search reads one short run of memory per node instead of hopping from the triangle to the portals.
struct Move {
    int target = -1;  // portal index, -1 where there is none
    float distance = -1.0f;
    int into = -1;    // the triangle the target leads into
    int side = 0;     // 0 when that is the target's first triangle
};
// Index 2 * portal + side, where side 0 means entering the portal's first triangle. The moves that exist
// come first, in the order of the links; the rest are left at target -1.
std::vector<std::array<Move, 6>> Moves;
// Width plus height of the mesh's box, which sizes the cost buckets of a search.
double MeshSpan = 0.0;

const NavTriangle* OtherSide(const NavPortal& portal, const NavTriangle* side)
{
    return portal.firstTriangle == side ? portal.secondTriangle : portal.firstTriangle;
}

void FillMoves()
{
    Moves.assign(2 * NavMeshData.portals.size(), {});
    for (const NavPortal& portal : NavMeshData.portals)
        for (int side = 0; side < 2; ++side) {
            const NavTriangle& triangle = side == 0 ? *portal.firstTriangle : *portal.secondTriangle;
            const int edge = side == 0 ? portal.firstEdge : portal.secondEdge;
            const int slot = side == 0 ? portal.firstSlot : portal.secondSlot;
            std::array<Move, 6>& moves = Moves[2 * static_cast<size_t>(portal.index) + static_cast<size_t>(side)];
            size_t count = 0;
            for (int n = 0; n < 6; ++n) {
                const NavLink& link = triangle.links[edge][slot][n];
                const NavPortal* target = triangle.portals[link.edge][link.slot];
                if (!target) continue;
                Move& move = moves[count++];
                const NavTriangle* into = OtherSide(*target, &triangle);
                move = {target->index, link.distance, into->index, into == target->firstTriangle ? 0 : 1};
            }
        }
}

}  // namespace

void ReadNavMesh(std::istream& in, std::vector<Vector>& vertices, std::vector<NavCorners>& triangles)
{
    if (ReadVertices(in, vertices)) ReadTriangles(in, triangles);
}

bool ReadNavMeshFile(const std::string& path, std::vector<Vector>& vertices, std::vector<NavCorners>& triangles)
{
    std::ifstream in(path);
    if (!in) {
        std::cout << "Navigation mesh: cannot open " << path << "\n";
        return false;
    }
    ReadNavMesh(in, vertices, triangles);
    return true;
}

void BuildNavMesh(const std::vector<Vector>& vertices, const std::vector<NavCorners>& fileTriangles, float clearance)
{
    ClearNavMesh();
    const std::vector<NavCorners> corners = ValidTriangles(vertices, fileTriangles);
    std::vector<std::vector<int>> trianglesOfVertex(vertices.size());

    // Portals and nodes point into the list: it must not grow after this.
    std::vector<NavTriangle>& triangles = NavMeshData.triangles;
    triangles.reserve(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        triangles.emplace_back();
        BuildTriangle(triangles.back(), vertices, corners[i], static_cast<int>(i));
        for (int v : corners[i]) trianglesOfVertex[v].push_back(static_cast<int>(i));
    }
    LinkNeighbours(corners, trianglesOfVertex, clearance);
    StorePortals();
    for (NavTriangle& triangle : triangles) FillLinks(triangle);
    FillMoves();
    MeshSpan = 0.0;
    if (!triangles.empty()) {
        double lowX = triangles[0].vertices[0].x, highX = lowX, lowY = triangles[0].vertices[0].y, highY = lowY;
        for (const NavTriangle& triangle : triangles)
            for (const Vector& v : triangle.vertices) {
                lowX = std::min(lowX, static_cast<double>(v.x));
                highX = std::max(highX, static_cast<double>(v.x));
                lowY = std::min(lowY, static_cast<double>(v.y));
                highY = std::max(highY, static_cast<double>(v.y));
            }
        MeshSpan = (highX - lowX) + (highY - lowY);
    }
}

void LoadNavMesh(const std::string& path)
{
    std::vector<Vector> vertices;
    std::vector<NavCorners> triangles;
    ReadNavMeshFile(path, vertices, triangles);
    BuildNavMesh(vertices, triangles, 0.0f);
}

NavTriangle* FindNavTriangle(const Vector& p)
{
    NavTriangle* found = nullptr;
    auto visit = [&](Node* node) {
        const Vector low = node->center - node->size * 0.5f;
        const Vector high = node->center + node->size * 0.5f;
        if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y) return;
        NavTriangle* triangle = static_cast<NavTriangle*>(node->owner);
        for (int k = 0; k < 3; ++k) {
            const Vector& n = triangle->normals[k];
            const Vector& c = triangle->vertices[k];
            if (!(n.x * (c.x - p.x) + n.y * (c.y - p.y) > 0.0f)) return;
        }
        found = triangle;
    };
    NavTree.QueryBox(p, Vector(0, 0, 0), visit);
    return found;
}

namespace {

// Costs sorted into buckets of equal width. The bucket of a cost never falls as the cost grows, so
// buckets keep the order of the costs they hold; costs beyond the last bucket all share it.
class CostBuckets {
public:
    static constexpr int kCount = 2048;

    // Costs of a search stay within a few times the mesh's size, so that spreads them over the buckets.
    void Fit(double span)
    {
        const double width = 4.0 * span / kCount;
        inverseWidth_ = width > 0.0 && std::isfinite(width) ? 1.0 / width : 1.0;
    }
    int Of(double cost) const
    {
        // Costs are never negative; one that is not a number goes with the dearest.
        const double place = cost * inverseWidth_;
        return place < kCount - 1 ? static_cast<int>(place) : kCount - 1;
    }

private:
    double inverseWidth_ = 1.0;
};

// Which buckets hold something, for finding the last one that does in a few word reads.
class BucketSet {
public:
    void Set(int b) { words_[static_cast<size_t>(b >> 6)] |= uint64_t{1} << (b & 63); }
    void Unset(int b) { words_[static_cast<size_t>(b >> 6)] &= ~(uint64_t{1} << (b & 63)); }
    // The last set bucket at or before b, or -1.
    int PreviousFrom(int b) const
    {
        if (b < 0) return -1;
        size_t word = static_cast<size_t>(b >> 6);
        uint64_t bits = words_[word] & (~uint64_t{0} >> (63 - (b & 63)));
        while (!bits) {
            if (word == 0) return -1;
            bits = words_[--word];
        }
        return static_cast<int>(word * 64 + 63 - static_cast<size_t>(__builtin_clzll(bits)));
    }
    // Calls f for every set bucket and clears the set.
    template <class F>
    void Drain(F f)
    {
        for (size_t word = 0; word < words_.size(); ++word)
            for (uint64_t bits = words_[word]; bits; bits &= bits - 1)
                f(static_cast<int>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
        words_.fill(0);
    }

private:
    std::array<uint64_t, CostBuckets::kCount / 64> words_{};
};

// The open list of a search, in walk order. Entries are read through their nodes' current costs, which
// may have fallen since they went in. An insertion from the cursor stops before the first entry that
// costs more than the limit, and that entry is always a "record": dearer than every entry from the cursor
// up to it. Records cost strictly more the farther they lie, so the stop is the cheapest record above the
// limit. Each record heads a block (itself and the cheaper entries behind it up to the next record), so an
// insertion appends to the block before the stop, and the entries form a singly linked list. The records
// form a doubly linked list of their own, and each cost bucket knows its first and last record, so the
// stop is found by looking at the few records of one bucket; nothing is ever moved.
//
// The records change in three ways, each handled where it happens: a new entry is a record when it costs
// more than the record before it; a node whose cost falls can only be a record at one entry, and that
// record's block is looked at again; when the cursor moves on, the rest of its block is looked at again.
class OpenList {
public:
    // capacity: the most entries a search can make.
    void Reset(const float* costs, const CostBuckets& buckets, size_t capacity)
    {
        costs_ = costs;
        buckets_ = &buckets;
        if (entryNode_.size() < capacity) {
            entryNode_.resize(capacity);
            entryNext_.resize(capacity);
            records_.resize(capacity);
        }
        entries_ = 0;
        freeRecord_ = kNone;
        unusedRecord_ = 0;
        used_.Drain([this](int b) { bucketFirst_[static_cast<size_t>(b)] = bucketLast_[static_cast<size_t>(b)] = kNone; });
        first_ = kNone;
    }

    bool Empty() const { return first_ == kNone; }
    // The node under the walk's cursor; the list must not be empty.
    int Current() const { return entryNode_[Index(records_[Index(first_)].head)]; }

    void Advance()
    {
        // The cursor's entry is always the first record; the rest of its block regroups from the cursor.
        const int done = first_;
        const Record record = records_[Index(done)];
        Free(done);
        if (record.head != record.tail)
            Regroup(entryNext_[Index(record.head)], record.tail, kNone);
    }

    // From the cursor (before the walk starts, the first entry) steps past every entry whose cost is within
    // 0.001 of the node's or below (compared in double precision), and inserts the node before the first
    // entry that costs more.
    void Insert(int node)
    {
        const float cost = costs_[node];
        const double limit = static_cast<double>(cost) + 0.001;
        const int entry = entries_++;
        entryNode_[Index(entry)] = node;
        const int before = LastRecordWithin(limit);
        if (before == kNone) {
            // Only while seeding: the walk's own entry never costs more than the limit.
            entryNext_[Index(entry)] = first_ == kNone ? kNone : records_[Index(first_)].head;
            LinkAfter(kNone, cost, entry);
            return;
        }
        Record& owner = records_[Index(before)];
        entryNext_[Index(entry)] = entryNext_[Index(owner.tail)];
        entryNext_[Index(owner.tail)] = entry;
        if (cost > owner.cost)
            LinkAfter(before, cost, entry);
        else
            owner.tail = entry;
    }

    // Lowers a waiting node's cost, keeping the records right.
    void Lower(int node, float cost, float* costs)
    {
        const float old = costs[node];
        costs[node] = cost;
        // Records cost strictly different amounts, so at most one holds the old cost.
        const int b = buckets_->Of(old);
        int r = bucketFirst_[static_cast<size_t>(b)];
        if (r == kNone) return;
        while (records_[Index(r)].cost < old && r != bucketLast_[static_cast<size_t>(b)]) r = records_[Index(r)].next;
        const Record lowered = records_[Index(r)];
        if (lowered.cost != old || entryNode_[Index(lowered.head)] != node)
            return;  // lowering an entry that was no record changes no record
        // The cursor's own node is closed, so a record lies before this one and takes its cheaper entries.
        Free(r);
        Regroup(lowered.head, lowered.tail, lowered.previous);
    }

private:
    static constexpr int kNone = -1;

    struct Record {
        float cost;
        int head;  // the record's own entry
        int tail;  // the last entry of its block
        int bucket;
        int previous;
        int next;
    };

    static size_t Index(int i) { return static_cast<size_t>(i); }

    // The dearest record within the limit (the one before the stop), or kNone.
    int LastRecordWithin(double limit) const
    {
        const int b = buckets_->Of(limit);
        int r = bucketFirst_[static_cast<size_t>(b)];
        if (r == kNone) {
            const int earlier = used_.PreviousFrom(b - 1);
            return earlier < 0 ? kNone : bucketLast_[static_cast<size_t>(earlier)];
        }
        if (static_cast<double>(records_[Index(r)].cost) > limit) return records_[Index(r)].previous;
        const int last = bucketLast_[static_cast<size_t>(b)];
        while (r != last) {
            const int next = records_[Index(r)].next;
            if (static_cast<double>(records_[Index(next)].cost) > limit) break;
            r = next;
        }
        return r;
    }

    // A new record for entry right after record previous (kNone: at the front).
    int LinkAfter(int previous, float cost, int entry)
    {
        // Live records head distinct entries, so reusing freed ones keeps them within the capacity.
        int r = freeRecord_;
        if (r != kNone)
            freeRecord_ = records_[Index(r)].next;
        else
            r = unusedRecord_++;
        const int next = previous == kNone ? first_ : records_[Index(previous)].next;
        const int b = buckets_->Of(cost);
        records_[Index(r)] = Record{cost, entry, entry, b, previous, next};
        if (previous == kNone)
            first_ = r;
        else
            records_[Index(previous)].next = r;
        if (next != kNone) records_[Index(next)].previous = r;
        const size_t at = static_cast<size_t>(b);
        if (bucketFirst_[at] == kNone) {
            bucketFirst_[at] = bucketLast_[at] = r;
            used_.Set(b);
            return r;
        }
        if (previous == kNone || records_[Index(previous)].bucket != b) bucketFirst_[at] = r;
        if (next == kNone || records_[Index(next)].bucket != b) bucketLast_[at] = r;
        return r;
    }

    void Unlink(int r)
    {
        const Record& record = records_[Index(r)];
        const size_t at = static_cast<size_t>(record.bucket);
        if (record.previous == kNone)
            first_ = record.next;
        else
            records_[Index(record.previous)].next = record.next;
        if (record.next != kNone) records_[Index(record.next)].previous = record.previous;
        const bool alone = bucketFirst_[at] == r && bucketLast_[at] == r;
        if (alone) {
            bucketFirst_[at] = bucketLast_[at] = kNone;
            used_.Unset(record.bucket);
        } else if (bucketFirst_[at] == r) {
            bucketFirst_[at] = record.next;
        } else if (bucketLast_[at] == r) {
            bucketLast_[at] = record.previous;
        }
    }

    // Unlink, and the record's place may be taken by a new one.
    void Free(int r)
    {
        Unlink(r);
        records_[Index(r)].next = freeRecord_;
        freeRecord_ = r;
    }

    // The entries from first to last (linked, last included) lost the record that headed them: the ones
    // up to the first costing more than record owner join its block (without an owner they are at the
    // cursor), and every entry dearer than all before it heads a new block.
    void Regroup(int first, int last, int owner)
    {
        float highest = owner == kNone ? -std::numeric_limits<float>::infinity() : records_[Index(owner)].cost;
        int block = owner;
        for (int entry = first;; entry = entryNext_[Index(entry)]) {
            const float cost = costs_[entryNode_[Index(entry)]];
            if (cost > highest) {
                highest = cost;
                block = LinkAfter(block, cost, entry);
            } else {
                records_[Index(block)].tail = entry;
            }
            if (entry == last) break;
        }
    }

    const float* costs_ = nullptr;
    const CostBuckets* buckets_ = nullptr;
    std::vector<int> entryNode_;
    std::vector<int> entryNext_;
    int entries_ = 0;
    std::vector<Record> records_;  // linked in cost order from first_, the cursor's record
    int first_ = kNone;
    int freeRecord_ = kNone;  // freed records, linked through next
    int unusedRecord_ = 0;
    std::array<int, CostBuckets::kCount> bucketFirst_ = MakeEmptyBuckets();
    std::array<int, CostBuckets::kCount> bucketLast_ = MakeEmptyBuckets();
    BucketSet used_;

    static std::array<int, CostBuckets::kCount> MakeEmptyBuckets()
    {
        std::array<int, CostBuckets::kCount> buckets;
        buckets.fill(kNone);
        return buckets;
    }
};

// How many nodes wait at each cost bucket, for ending the walk early: once no waiting node lies in the
// best arrival's bucket or below, every waiting node costs more than that arrival.
class WaitingCounts {
public:
    void Reset(const CostBuckets& buckets)
    {
        buckets_ = &buckets;
        counts_.fill(0);
        limit_ = -1;
        below_ = 0;
    }
    void Add(float cost) { Change(buckets_->Of(cost), 1); }
    void Remove(float cost) { Change(buckets_->Of(cost), -1); }
    // Counts from now on the nodes at the bucket of cost or below.
    void Limit(float cost)
    {
        limit_ = buckets_->Of(cost);
        below_ = 0;
        for (int b = 0; b <= limit_; ++b) below_ += counts_[static_cast<size_t>(b)];
    }
    bool NoneAtOrBelowLimit() const { return below_ == 0; }

private:
    void Change(int b, int by)
    {
        counts_[static_cast<size_t>(b)] += by;
        if (b <= limit_) below_ += by;
    }
    const CostBuckets* buckets_ = nullptr;
    std::array<int, CostBuckets::kCount> counts_{};
    int limit_ = -1;
    int below_ = 0;
};

// Search storage kept between calls: paths are asked for every frame. One node per portal, its fields
// in arrays of their own so that the walk reads costs from one short run of memory.
struct SearchScratch {
    std::vector<float> cost;          // -1 until first reached
    std::vector<int> parent;          // -1 for a seed
    std::vector<int> into;            // the triangle the node leads into
    std::vector<unsigned char> side;  // 0 when that is the portal's first triangle
    std::vector<unsigned char> closed;
    std::vector<int> chain;
    CostBuckets buckets;
    OpenList open;
    WaitingCounts waiting;

    void Reset(size_t portals, double span)
    {
        cost.assign(portals, -1.0f);
        parent.resize(portals);
        into.resize(portals);
        side.resize(portals);
        closed.assign(portals, 0);
        buckets.Fit(span);
        // Every entry but the seeds comes from one of a walked node's six moves.
        open.Reset(cost.data(), buckets, 6 * portals + 9);
        waiting.Reset(buckets);
    }
};

SearchScratch& Scratch()
{
    static SearchScratch& scratch = *new SearchScratch;
    return scratch;
}

void SeedStart(SearchScratch& search, const NavTriangle* start, const Vector& S)
{
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const NavPortal* portal = start->portals[j][k];
            if (!portal) continue;
            const size_t node = static_cast<size_t>(portal->index);
            const NavTriangle* next = OtherSide(*portal, start);
            search.cost[node] = Distance2(S, portal->position);
            search.parent[node] = -1;
            search.into[node] = next->index;
            search.side[node] = next == portal->firstTriangle ? 0 : 1;
            search.open.Insert(portal->index);
            search.waiting.Add(search.cost[node]);
        }
}

void Expand(SearchScratch& search, int node)
{
    const size_t from = static_cast<size_t>(node);
    const float cost = search.cost[from];
    for (const Move& move : Moves[2 * from + search.side[from]]) {
        if (move.target < 0) break;
        const size_t reached = static_cast<size_t>(move.target);
        if (search.closed[reached]) continue;
        const float w = cost + move.distance;
        const float old = search.cost[reached];
        if (old != -1.0f && !(old > w)) continue;
        search.parent[reached] = node;
        if (old == -1.0f) {
            search.cost[reached] = w;
        } else {
            search.open.Lower(move.target, w, search.cost.data());
            search.waiting.Remove(old);
        }
        search.waiting.Add(w);
        search.into[reached] = move.into;
        search.side[reached] = static_cast<unsigned char>(move.side);
        search.open.Insert(move.target);
    }
}

}  // namespace

void FindPath(const Vector& start, const Vector& goal, std::vector<Vector>& path)
{
    path.clear();
    const NavTriangle* startTriangle = FindNavTriangle(start);
    const NavTriangle* goalTriangle = FindNavTriangle(goal);
    if (!startTriangle || !goalTriangle || startTriangle == goalTriangle) {
        path.push_back(goal);
        return;
    }

    SearchScratch& search = Scratch();
    search.Reset(NavMeshData.portals.size(), MeshSpan);
    SeedStart(search, startTriangle, start);

    // Dijkstra over the reachable graph, not stopping at the first arrival: a later, cheaper arrival
    // still wins. The walk ends early only once every waiting node costs more than the best arrival, as
    // nothing reached from them could then improve on it.
    const int goalIndex = goalTriangle->index;
    float bestGoalCost = -1.0f;
    int goalParent = -1;
    for (; !search.open.Empty(); search.open.Advance()) {
        if (goalParent >= 0 && search.waiting.NoneAtOrBelowLimit()) break;
        const int node = search.open.Current();
        const size_t at = static_cast<size_t>(node);
        if (search.closed[at]) continue;
        search.closed[at] = 1;
        search.waiting.Remove(search.cost[at]);
        if (search.into[at] == goalIndex) {
            const float total = search.cost[at] + Distance2(NavMeshData.portals[at].position, goal);
            if (bestGoalCost == -1.0f || bestGoalCost > total) {
                bestGoalCost = total;
                goalParent = node;
                search.waiting.Limit(total);
            }
            continue;
        }
        Expand(search, node);
    }
    if (goalParent < 0) {
        path.push_back(goal);
        return;
    }

    // Parents are closed when they are set and closed nodes keep theirs, so the chain ends at a seed.
    search.chain.clear();
    for (int node = goalParent; node >= 0 && search.chain.size() <= search.cost.size();
         node = search.parent[static_cast<size_t>(node)])
        search.chain.push_back(node);
    for (auto node = search.chain.rbegin(); node != search.chain.rend(); ++node)
        path.push_back(NavMeshData.portals[static_cast<size_t>(*node)].position);
    path.push_back(goal);
}

std::vector<Vector> FindPath(const Vector& start, const Vector& goal)
{
    std::vector<Vector> path;
    FindPath(start, goal, path);
    return path;
}

}  // namespace Tessark
