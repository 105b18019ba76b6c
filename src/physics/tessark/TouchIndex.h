#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Quadtree.h"

namespace Tessark {

// A picture of a tree's entries, taken once per world step after the bodies have been boxed, that
// answers the step's many box queries without walking the tree.
//
// A box query visits the entries of every Region on the paths its box descends; the step keeps only
// those whose stored box touches its own. Entries that straddle a busy centre line stay high in the
// tree, so every query would pass over long lists of them. Here the entries are hashed by a grid of
// cells instead, and each remembers its place in the tree: its rank in the tree's visiting order
// (Regions depth first, children in index order, entries in list order) and its Region. A query finds
// the touching entries through the grid, takes them by rank, and visits those whose Region the tree
// query would have descended into: the same entries in the same order as the tree query.
//
// The tree query decides where to descend with the query box as it is at that moment, and the visitor
// may move that box (the step pushes the querying body out of what it meets). So the descent is
// checked against the box as it was when the tree query would have made each decision: the box before
// the visit of the first entry past the deciding Region's own list.
//
// The picture is only good while the tree does not change; the step takes a new one every time.
class TouchIndex {
public:
    // Takes every entry that has an owner from the tree under root.
    void Build(Region& root);

    // What a query may pass over: the entries of the groups in ignored (bit g for group g; groups 0 to 62
    // only), as long as *changes (Groups.changes) stays what it was when the query began. A change of any
    // group during the query makes the rest of it see every touching entry again.
    struct GroupFilter {
        std::uint64_t ignored = 0;
        const std::uint64_t* changes = nullptr;
    };
    static constexpr int kUnfilteredGroup = 63;  // the code of an entry no query passes over

    // Visits what root.QueryBoxTouching(center, size, filter, visit) would visit, in its order, with
    // center and size read at the same moments (they may change under the visitor), less the entries
    // groups lets it pass over. False (and nothing visited) when the boxes are ones the grid cannot
    // answer for (not finite, a negative size, far beyond the grid's reach, or so large that the grid
    // would be slower than the tree): the caller then asks the tree itself.
    template <class Visit>
    bool VisitTouching(const Vector& center, const Vector& size, const EntryBox& filter, GroupFilter groups,
                       Visit&& visit)
    {
        if (!groups.changes)
            groups.ignored = 0;
        if (!Gather(filter, groups.ignored))
            return false;
        const Vector start = center;
        const Vector halfSize = size * 0.5f;
        const Vector low = start - halfSize;
        const Vector high = start + halfSize;
        if (!Finite(low) || !Finite(high))
            return false;
        const std::uint64_t changesAtStart = groups.changes ? *groups.changes : 0;
        moves_.clear();
        Vector last = start;
        // The entries lead to owners far apart in memory: ask for them ahead of their turn.
        for (std::size_t i = 0; i < hitCount_; ++i)
            __builtin_prefetch(items_[hits_[i]].owner);
        for (std::size_t i = 0; i < hitCount_; ++i) {
            const std::uint32_t rank = hits_[i];
            if (moves_.empty() ? !Reaches(items_[rank], low, high) : !ReachedAfterMoves(rank, start, size))
                continue;
            // A visitor that takes the owner as well gets it from here, without reading the Node.
            if constexpr (std::is_invocable_v<Visit, Node*, void*>)
                visit(items_[rank].node, items_[rank].owner);
            else
                visit(items_[rank].node);
            if (!(center.x == last.x && center.y == last.y)) {
                last = center;
                moves_.push_back({rank, last});
            }
            if (groups.ignored && *groups.changes != changesAtStart) {
                groups.ignored = 0;
                i = GatherAllAfter(filter, rank) - 1;
            }
        }
        return true;
    }
    template <class Visit>
    bool VisitTouching(const Vector& center, const Vector& size, const EntryBox& filter, Visit&& visit)
    {
        return VisitTouching(center, size, filter, GroupFilter{}, visit);
    }

    // Node's owner has ended while this picture stands (its Node stays in the tree without an owner
    // until the step is over): visitors get a null owner for it from now on.
    void Forget(const Node& node)
    {
        if (node.indexRank < items_.size() && items_[node.indexRank].node == &node)
            items_[node.indexRank].owner = nullptr;
    }

    // The group of node's owner changed while this picture stands: from now on the entry is found by its
    // box alone, whatever group a query ignores.
    void Regroup(const Node& node);

    std::size_t EntryCount() const { return items_.size(); }
    // The memory its arrays hold, which stays at the largest world it has pictured until Release.
    std::size_t HeldBytes() const;
    // Gives all of it back (the world it pictured is gone); the next Build starts afresh.
    void Release() { *this = TouchIndex{}; }

private:
    // One entry in visiting order, with the cell of its Region: xLow < x <= xHigh, yLow < y <= yHigh
    // (an open side is infinite). A query box reaches the Region when its high corner is past every low
    // side and its low corner not past any high side.
    struct Item {
        EntryBox box;
        float xLow, xHigh, yLow, yHigh;
        Node* node;
        void* owner;           // node's owner, or null once it has ended
        std::uint32_t region;  // in regions_
        std::uint8_t group;    // the group code of its Node when the picture was taken
    };
    // A Region the picture walked through: where its own entries end in the visiting order, and how
    // it hangs from its parent.
    struct RegionStep {
        std::uint32_t parent;  // kNoParent for the root
        std::uint32_t ownEnd;  // rank just past its own entries: when the tree query picks its children
        float centerX, centerY;
        int child;  // its index among the parent's children
    };
    // An entry as a grid cell holds it: its box beside its rank, so that a scan reads one array, the
    // first of its cells, and its group. A cell holds its entries group by group; the first slot of each
    // run of one group knows the run's length, so that a query passes over a group it ignores at once.
    struct Slot {
        EntryBox box;
        std::uint32_t rank;
        std::int32_t x0, y0;
        std::uint16_t run;
        std::uint8_t group;
    };
    struct CellRange {
        std::int32_t x0, x1, y0, y1;
    };
    // The querying box moved after the visit of rank.
    struct Move {
        std::uint32_t rank;
        Vector center;
    };
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    static bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    static bool Reaches(const Item& item, const Vector& low, const Vector& high)
    {
        return !(low.x > item.xHigh) && high.x > item.xLow && !(low.y > item.yHigh) && high.y > item.yLow;
    }
    bool ReachedAfterMoves(std::uint32_t rank, const Vector& start, const Vector& size) const;
    void Collect(Region& region, std::uint32_t parent, int child, float xLow, float xHigh, float yLow, float yHigh);
    void ChooseGrid();
    bool CellsOf(const EntryBox& box, CellRange& range) const;
    std::size_t CellAt(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_.columns) + static_cast<std::size_t>(x);
    }
    // The touching entries, by rank, into hits_, less those of the ignored groups.
    bool Gather(const EntryBox& filter, std::uint64_t ignored);
    template <bool kFiltered>
    std::size_t ScanCells(const EntryBox& filter, const CellRange& range, std::uint64_t ignored,
                          std::uint32_t* out) const;
    // Gathers every touching entry again; returns the place in hits_ of the first one past rank.
    std::size_t GatherAllAfter(const EntryBox& filter, std::uint32_t rank);
    static std::uint8_t GroupCode(int group)
    {
        return group >= 0 && group < kUnfilteredGroup ? static_cast<std::uint8_t>(group) : kUnfilteredGroup;
    }

    std::vector<Item> items_;
    std::vector<RegionStep> regions_;
    std::vector<std::uint32_t> gridded_;    // ranks of the items the grid holds
    std::vector<CellRange> ranges_;         // their cells, beside gridded_
    std::vector<std::uint32_t> wide_;       // ranks of the items every query tests: infinite or huge boxes
    std::vector<std::uint32_t> regrouped_;  // ranks of the gridded items whose group changed, out of the grid
    std::vector<std::uint32_t> order_;      // the gridded items (places in gridded_) group by group
    std::vector<std::uint32_t> cellStart_;  // row by row; slots_ from cellStart_[c] to cellStart_[c + 1]
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> hits_;  // the first hitCount_ are the touching entries, by rank
    std::size_t hitCount_ = 0;
    std::vector<Move> moves_;
    std::vector<float> xs_, ys_, extents_;  // the sample the grid is laid out from
    // Cell (x, y) covers originX + x / inverseCell up to the next; numbers beyond the edges are clamped.
    struct Grid {
        float originX = 0.0f, originY = 0.0f;
        float inverseCell = 1.0f;
        std::int32_t columns = 1, rows = 1;
    };
    Grid grid_;
    std::size_t laidOutFor_ = 0;  // the entry count the grid was laid out for
    int buildsSinceLayout_ = 0;
};

}  // namespace Tessark
