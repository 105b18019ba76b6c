#include "TouchIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tessark {

namespace {

// A box over more cells than this is tested by every query instead of being hashed into each cell.
constexpr std::int64_t kMostCells = 64;
// The smallest cell: a world of points would otherwise get cells finer than its coordinates.
constexpr float kSmallestCell = 0.25f;

bool FiniteValue(float v) { return std::isfinite(v); }

}  // namespace

std::size_t TouchIndex::HeldBytes() const
{
    return items_.capacity() * sizeof(Item) + regions_.capacity() * sizeof(RegionStep) +
           (gridded_.capacity() + wide_.capacity() + regrouped_.capacity() + order_.capacity() + cellStart_.capacity() +
            hits_.capacity()) *
               sizeof(std::uint32_t) +
           ranges_.capacity() * sizeof(CellRange) + slots_.capacity() * sizeof(Slot) +
           moves_.capacity() * sizeof(Move) + (xs_.capacity() + ys_.capacity() + extents_.capacity()) * sizeof(float);
}

void TouchIndex::Collect(Region& region, std::uint32_t parent, int child, float xLow, float xHigh, float yLow,
                         float yHigh)
{
    const std::uint32_t self = static_cast<std::uint32_t>(regions_.size());
    regions_.push_back({parent, 0, region.center.x, region.center.y, child});
    for (size_t i = 0; i < region.entries.size(); ++i) {
        Node* node = region.entries[i];
        // An ownerless entry is an ended body waiting for the end of the step: the step skips it.
        if (node && node->owner) {
            node->indexRank = static_cast<std::uint32_t>(items_.size());
            items_.push_back(
                {region.boxes[i], xLow, xHigh, yLow, yHigh, node, node->owner, self, GroupCode(node->group)});
        }
    }
    regions_[self].ownEnd = static_cast<std::uint32_t>(items_.size());
    // Children of a level that never split hold nothing, and the tree query does not descend there.
    if (!region.split)
        return;
    const std::array<Region*, 4> children = region.Children();
    const float cx = region.center.x;
    const float cy = region.center.y;
    for (int c = 0; c < 4; ++c) {
        if (!children[c])
            continue;
        // A query descends into the high child when its high corner is past the centre, into the low
        // one when its low corner is not: the cell is the intersection of those half-planes.
        const bool high = (c & 2) != 0;
        const bool up = (c & 1) != 0;
        Collect(*children[c], self, c, high ? std::max(xLow, cx) : xLow, high ? xHigh : std::min(xHigh, cx),
                up ? std::max(yLow, cy) : yLow, up ? yHigh : std::min(yHigh, cy));
    }
}

bool TouchIndex::ReachedAfterMoves(std::uint32_t rank, const Vector& start, const Vector& size) const
{
    // Each Region on the way up was chosen by its parent with the box of the moment the parent's own
    // entries were done. Mostly the Region is reached by every box the query has had, which settles it.
    const Vector halfSize = size * 0.5f;
    bool always = Reaches(items_[rank], start - halfSize, start + halfSize);
    for (size_t i = 0; always && i < moves_.size(); ++i)
        always = Reaches(items_[rank], moves_[i].center - halfSize, moves_[i].center + halfSize);
    if (always)
        return true;
    for (std::uint32_t r = items_[rank].region; regions_[r].parent != kNoParent; r = regions_[r].parent) {
        const RegionStep& step = regions_[r];
        const RegionStep& parent = regions_[step.parent];
        Vector center = start;
        for (auto move = moves_.rbegin(); move != moves_.rend(); ++move)
            if (move->rank < parent.ownEnd) {
                center = move->center;
                break;
            }
        const Vector low = center - halfSize;
        const Vector high = center + halfSize;
        const bool xReached = (step.child & 2) ? high.x > parent.centerX : !(low.x > parent.centerX);
        const bool yReached = (step.child & 1) ? high.y > parent.centerY : !(low.y > parent.centerY);
        if (!xReached || !yReached)
            return false;
    }
    return true;
}

void TouchIndex::ChooseGrid()
{
    // From a sample of the boxes: cells about as large as the larger boxes (so most boxes cover one to
    // four cells), over the span of nearly all centres. The few boxes outside that span fall into the
    // edge cells (a cell number is clamped, for boxes and queries alike, which keeps every pair that
    // touches in a shared cell), so one body far away cannot stretch the grid.
    xs_.clear();
    ys_.clear();
    extents_.clear();
    const size_t stride = std::max<size_t>(1, items_.size() / 1024);
    for (size_t rank = 0; rank < items_.size(); rank += stride) {
        const EntryBox& box = items_[rank].box;
        const float x = box.lowX + box.sizeX * 0.5f, y = box.lowY + box.sizeY * 0.5f;
        const float extent = std::max(std::fabs(box.sizeX), std::fabs(box.sizeY));
        if (!FiniteValue(x) || !FiniteValue(y) || !FiniteValue(extent))
            continue;
        xs_.push_back(x);
        ys_.push_back(y);
        extents_.push_back(extent);
    }
    grid_ = Grid{};
    if (extents_.empty())
        return;
    auto quantile = [](std::vector<float>& values, double q) {
        const auto at = values.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(values.size() - 1));
        std::nth_element(values.begin(), at, values.end());
        return *at;
    };
    const float large = quantile(extents_, 0.75);
    float cell = large > 0.0f ? std::ldexp(1.0f, std::ilogb(large) + 1) : kSmallestCell;
    cell = std::max(cell, kSmallestCell);
    const float lowX = quantile(xs_, 0.01), highX = quantile(xs_, 0.99);
    const float lowY = quantile(ys_, 0.01), highY = quantile(ys_, 0.99);
    const double most = 4.0 * static_cast<double>(items_.size()) + 256.0;
    double columns = 1, rows = 1;
    for (;;) {
        columns = std::floor((static_cast<double>(highX) - lowX) / cell) + 3;
        rows = std::floor((static_cast<double>(highY) - lowY) / cell) + 3;
        if (columns * rows <= most || !FiniteValue(cell * 2.0f))
            break;
        cell *= 2.0f;
    }
    if (!(columns * rows <= most))
        return;
    grid_.originX = lowX - cell;
    grid_.originY = lowY - cell;
    grid_.inverseCell = 1.0f / cell;
    grid_.columns = static_cast<std::int32_t>(columns);
    grid_.rows = static_cast<std::int32_t>(rows);
}

bool TouchIndex::CellsOf(const EntryBox& box, CellRange& range) const
{
    const float lowX = std::min(box.lowX, box.lowX + box.sizeX), highX = std::max(box.lowX, box.lowX + box.sizeX);
    const float lowY = std::min(box.lowY, box.lowY + box.sizeY), highY = std::max(box.lowY, box.lowY + box.sizeY);
    if (!FiniteValue(lowX) || !FiniteValue(highX) || !FiniteValue(lowY) || !FiniteValue(highY))
        return false;
    // The pair test rounds in its own way; a margin far wider than its rounding keeps every pair it
    // accepts within shared cells.
    const float marginX = 1e-5f * (std::fabs(box.lowX) + std::fabs(box.sizeX));
    const float marginY = 1e-5f * (std::fabs(box.lowY) + std::fabs(box.sizeY));
    auto cell = [](float v, float origin, float inverse, std::int32_t count) {
        const float c = (v - origin) * inverse;
        // Clamped before the conversion, which is then exact and cannot overflow.
        if (!(c >= 0.0f))
            return std::int32_t{0};
        if (c >= static_cast<float>(count - 1))
            return count - 1;
        return static_cast<std::int32_t>(c);
    };
    range.x0 = cell(lowX - marginX, grid_.originX, grid_.inverseCell, grid_.columns);
    range.x1 = cell(highX + marginX, grid_.originX, grid_.inverseCell, grid_.columns);
    range.y0 = cell(lowY - marginY, grid_.originY, grid_.inverseCell, grid_.rows);
    range.y1 = cell(highY + marginY, grid_.originY, grid_.inverseCell, grid_.rows);
    const std::int64_t cells =
        (static_cast<std::int64_t>(range.x1) - range.x0 + 1) * (static_cast<std::int64_t>(range.y1) - range.y0 + 1);
    return cells <= kMostCells;
}

void TouchIndex::Build(Region& root)
{
    items_.clear();
    regions_.clear();
    gridded_.clear();
    ranges_.clear();
    wide_.clear();
    regrouped_.clear();
    const float infinity = std::numeric_limits<float>::infinity();
    Collect(root, kNoParent, 0, -infinity, infinity, -infinity, infinity);
    // The layout only decides how fast queries are, never what they find: lay it out again now and then,
    // or when the number of entries has changed much.
    const size_t count = items_.size();
    if (buildsSinceLayout_ >= 64 || 4 * count > 5 * laidOutFor_ || 5 * count < 4 * laidOutFor_) {
        ChooseGrid();
        buildsSinceLayout_ = 0;
        laidOutFor_ = count;
    }
    ++buildsSinceLayout_;

    size_t placements = 0;
    for (size_t rank = 0; rank < items_.size(); ++rank) {
        const EntryBox& box = items_[rank].box;
        // A box with a NaN in it touches nothing: no query can visit it.
        if (box.lowX != box.lowX || box.lowY != box.lowY || box.sizeX != box.sizeX || box.sizeY != box.sizeY)
            continue;
        CellRange range;
        if (!CellsOf(box, range)) {
            wide_.push_back(static_cast<std::uint32_t>(rank));
            continue;
        }
        gridded_.push_back(static_cast<std::uint32_t>(rank));
        ranges_.push_back(range);
        placements += static_cast<size_t>(range.x1 - range.x0 + 1) * static_cast<size_t>(range.y1 - range.y0 + 1);
    }

    // Counting sort into cells, row by row, so that the cells of one row of a query lie side by side.
    const size_t cells = static_cast<size_t>(grid_.columns) * static_cast<size_t>(grid_.rows);
    cellStart_.assign(cells + 1, 0);
    for (const CellRange& range : ranges_)
        for (std::int32_t y = range.y0; y <= range.y1; ++y)
            for (std::int32_t x = range.x0; x <= range.x1; ++x)
                ++cellStart_[CellAt(x, y) + 1];
    for (size_t c = 1; c <= cells; ++c)
        cellStart_[c] += cellStart_[c - 1];
    // Fill through the starts, which leaves each one at the next cell's start; then shift them back.
    // The items go in group by group (a counting sort by group), so each cell holds its entries in runs
    // of one group; a query sorts what it finds by rank, so the order within a cell is free.
    std::array<std::uint32_t, kUnfilteredGroup + 2> groupStart{};
    for (const std::uint32_t rank : gridded_)
        ++groupStart[items_[rank].group + 1u];
    for (size_t g = 1; g < groupStart.size(); ++g)
        groupStart[g] += groupStart[g - 1];
    order_.resize(gridded_.size());
    for (size_t i = 0; i < gridded_.size(); ++i)
        order_[groupStart[items_[gridded_[i]].group]++] = static_cast<std::uint32_t>(i);
    slots_.resize(placements);
    for (const std::uint32_t i : order_) {
        const CellRange& range = ranges_[i];
        const std::uint32_t rank = gridded_[i];
        const Slot slot{items_[rank].box, rank, range.x0, range.y0, 1, items_[rank].group};
        for (std::int32_t y = range.y0; y <= range.y1; ++y)
            for (std::int32_t x = range.x0; x <= range.x1; ++x)
                slots_[cellStart_[CellAt(x, y)]++] = slot;
    }
    for (size_t c = cells; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    for (size_t c = 0; c < cells; ++c) {
        const size_t end = cellStart_[c + 1];
        for (size_t first = cellStart_[c]; first < end;) {
            size_t next = first + 1;
            while (next < end && slots_[next].group == slots_[first].group && next - first < 0xffffu)
                ++next;
            slots_[first].run = static_cast<std::uint16_t>(next - first);
            first = next;
        }
    }
}

template <bool kFiltered>
std::size_t TouchIndex::ScanCells(const EntryBox& filter, const CellRange& range, std::uint64_t ignored,
                                  std::uint32_t* out) const
{
    // Every candidate is written and the count moves on only for a touching one: no branch to mispredict.
    // A box over several cells counts only in the first cell it shares with the query.
    size_t n = 0;
    for (std::int32_t y = range.y0; y <= range.y1; ++y)
        for (std::int32_t x = range.x0; x <= range.x1; ++x) {
            const size_t cell = CellAt(x, y);
            const Slot* slot = slots_.data() + cellStart_[cell];
            const Slot* const end = slots_.data() + cellStart_[cell + 1];
            while (slot != end) {
                const Slot* const runEnd = kFiltered ? slot + slot->run : end;
                if (kFiltered && ((ignored >> slot->group) & 1u)) {
                    slot = runEnd;
                    continue;
                }
                for (; slot != runEnd; ++slot) {
                    out[n] = slot->rank;
                    n += static_cast<size_t>(filter.Touches(slot->box)) &
                         static_cast<size_t>(std::max(slot->x0, range.x0) == x) &
                         static_cast<size_t>(std::max(slot->y0, range.y0) == y);
                }
            }
        }
    return n;
}

bool TouchIndex::Gather(const EntryBox& filter, std::uint64_t ignored)
{
    if (!(filter.sizeX >= 0.0f && filter.sizeY >= 0.0f))
        return false;
    CellRange range;
    if (!CellsOf(filter, range))
        return false;
    size_t most = wide_.size() + regrouped_.size();
    for (std::int32_t y = range.y0; y <= range.y1; ++y)
        most += cellStart_[CellAt(range.x1, y) + 1] - cellStart_[CellAt(range.x0, y)];
    if (hits_.size() < most)
        hits_.resize(most);
    std::uint32_t* out = hits_.data();
    size_t n = ignored ? ScanCells<true>(filter, range, ignored, out) : ScanCells<false>(filter, range, 0, out);
    // The wide entries and those whose group changed are found by their boxes alone.
    for (const std::uint32_t rank : wide_) {
        out[n] = rank;
        n += filter.Touches(items_[rank].box);
    }
    for (const std::uint32_t rank : regrouped_) {
        out[n] = rank;
        n += filter.Touches(items_[rank].box);
    }
    hitCount_ = n;
    if (n > 1)
        std::sort(out, out + n);
    return true;
}

std::size_t TouchIndex::GatherAllAfter(const EntryBox& filter, std::uint32_t rank)
{
    // The same box answered a moment ago, so the grid answers again.
    Gather(filter, 0);
    return static_cast<std::size_t>(std::upper_bound(hits_.data(), hits_.data() + hitCount_, rank) - hits_.data());
}

void TouchIndex::Regroup(const Node& node)
{
    const std::uint32_t rank = node.indexRank;
    if (rank >= items_.size() || items_[rank].node != &node)
        return;
    if (std::find(regrouped_.begin(), regrouped_.end(), rank) != regrouped_.end())
        return;
    // A wide entry, or one that touches nothing, is never passed over by its group.
    CellRange range;
    if (!CellsOf(items_[rank].box, range))
        return;
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    bool found = false;
    for (std::int32_t y = range.y0; y <= range.y1; ++y)
        for (std::int32_t x = range.x0; x <= range.x1; ++x) {
            const size_t cell = CellAt(x, y);
            for (std::uint32_t s = cellStart_[cell]; s < cellStart_[cell + 1]; ++s)
                if (slots_[s].rank == rank) {
                    // A box of NaN touches nothing: the grid no longer finds it.
                    slots_[s].box.lowX = nothing;
                    slots_[s].box.lowY = nothing;
                    found = true;
                }
        }
    if (found)
        regrouped_.push_back(rank);
}

}  // namespace Tessark
