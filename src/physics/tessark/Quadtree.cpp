#include "Quadtree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Tessark {

Region::Region(const Vector& size_, const Vector& center_) : size(size_), center(center_)
{
    entries.reserve(capacity);
    boxes.reserve(capacity);
}

void Region::AddEntry(Node* node)
{
    entries.push_back(node);
    boxes.push_back(EntryBox::Of(node->center, node->size));
}

bool Region::RemoveEntry(Node* node)
{
    const auto found = std::find(entries.begin(), entries.end(), node);
    if (found == entries.end())
        return false;
    boxes.erase(boxes.begin() + (found - entries.begin()));
    entries.erase(found);
    return true;
}

bool Region::MoveEntryToEnd(Node* node)
{
    const auto found = std::find(entries.begin(), entries.end(), node);
    if (found == entries.end())
        return false;
    const auto index = found - entries.begin();
    std::rotate(found, found + 1, entries.end());
    std::rotate(boxes.begin() + index, boxes.begin() + index + 1, boxes.end());
    boxes.back() = EntryBox::Of(node->center, node->size);
    return true;
}

bool Region::WouldKeep(const Node& node) const
{
    // The descent reaches this Region when both corners lie in its cell; it then stores the Node here
    // unless the level has split and both corners fall into one child. (An unsplit level that holds the
    // Node has room for it once it is out.)
    const Vector halfSize = node.size * 0.5f;
    const Vector low = node.center - halfSize;
    const Vector high = node.center + halfSize;
    auto inCell = [this](const Vector& p) {
        return cellLowX < p.x && p.x <= cellHighX && cellLowY < p.y && p.y <= cellHighY;
    };
    if (!inCell(low) || !inCell(high))
        return false;
    return leaf || !split || Quadrant(*this, low) != Quadrant(*this, high);
}

void Region::VisitTouching(const EntryBox& filter, NodeVisitor visitor) const
{
    // Regions that straddle busy centre lines hold long lists of which only a few touch: test a chunk
    // of boxes in one branch-free pass the compiler can vectorise, then visit the hits in order.
    // Hits are rare, so the second pass skips eight clear flags at a time.
    constexpr size_t kChunk = 64;
    unsigned char hit[kChunk];
    const size_t count = entries.size();
    const EntryBox* box = boxes.data();
    for (size_t first = 0; first < count; first += kChunk) {
        const size_t n = count - first < kChunk ? count - first : kChunk;
        for (size_t i = 0; i < n; ++i)
            hit[i] = filter.Touches(box[first + i]);
        for (size_t i = n; i < (n + 7) / 8 * 8; ++i)
            hit[i] = 0;
        for (size_t group = 0; group < n; group += 8) {
            std::uint64_t flags;
            std::memcpy(&flags, hit + group, sizeof flags);
            if (!flags)
                continue;
            for (size_t i = group; i < group + 8; ++i)
                if (hit[i])
                    visitor(entries[first + i]);
        }
    }
}

Region* Region::Insert(Node* node)
{
    AddEntry(node);
    return this;
}

std::array<Region*, 4> Region::Children() { return {{nullptr, nullptr, nullptr, nullptr}}; }

std::array<const Region*, 4> Region::Children() const { return {{nullptr, nullptr, nullptr, nullptr}}; }

void Region::VisitEntries(NodeVisitor visitor) const
{
    for (Node* node : entries)
        visitor(node);
}

void Region::QueryBox(const Vector&, const Vector&, NodeVisitor visitor) { VisitEntries(visitor); }

void Region::QuerySegment(const Vector&, const Vector&, NodeVisitor visitor) { VisitEntries(visitor); }

void Region::QueryBoxTouching(const Vector&, const Vector&, const EntryBox& filter, NodeVisitor visitor)
{
    VisitTouching(filter, visitor);
}

void Relocate(Node* node)
{
    if (node->region)
        node->region->RemoveEntry(node);
    node->region = node->root->Insert(node);
}

void RemoveNode(Node* node)
{
    if (node->region)
        node->region->RemoveEntry(node);
    node->region = nullptr;
}

namespace detail {

Region* InsertIntoLevel(Region& level, Region* const* children, Node* node)
{
    if (!level.split) {
        if (static_cast<int>(level.entries.size()) < level.capacity) {
            level.AddEntry(node);
            return &level;
        }
        // Full: hand every entry down through the root, last first, then take the new one.
        level.split = true;
        for (int i = level.capacity - 1; i >= 0; --i)
            Relocate(level.entries[i]);
        return InsertIntoLevel(level, children, node);
    }
    const Vector halfSize = node->size * 0.5f;
    const int low = Quadrant(level, node->center - halfSize);
    const int high = Quadrant(level, node->center + halfSize);
    if (low == high)
        return children[low]->Insert(node);
    level.AddEntry(node);
    return &level;
}

void QueryBoxLevel(Region& level, Region* const* children, const Vector& center, const Vector& size,
                   NodeVisitor visitor)
{
    for (Node* node : level.entries)
        visitor(node);
    if (!level.split)
        return;
    const Vector halfSize = size * 0.5f;
    const int low = Quadrant(level, center - halfSize);
    const int high = Quadrant(level, center + halfSize);
    for (int xBit = low >> 1; xBit <= high >> 1; ++xBit)
        for (int yBit = low & 1; yBit <= (high & 1); ++yBit)
            children[xBit * 2 + yBit]->QueryBox(center, size, visitor);
}

void QueryBoxTouchingLevel(Region& level, Region* const* children, const Vector& center, const Vector& size,
                           const EntryBox& filter, NodeVisitor visitor)
{
    level.VisitTouching(filter, visitor);
    if (!level.split)
        return;
    const Vector halfSize = size * 0.5f;
    const int low = Quadrant(level, center - halfSize);
    const int high = Quadrant(level, center + halfSize);
    for (int xBit = low >> 1; xBit <= high >> 1; ++xBit)
        for (int yBit = low & 1; yBit <= (high & 1); ++yBit)
            children[xBit * 2 + yBit]->QueryBoxTouching(center, size, filter, visitor);
}

// The child a segment's line cannot cross: the quadrant holding the mirror image, through the centre,
// of the line's point nearest the centre. -1 when no child can be ruled out (the line runs through
// the centre itself, or the segment has no length).
int UncrossedChild(const Region& level, const Vector& o, const Vector& d)
{
    const float lengthSquared = d.x * d.x + d.y * d.y;
    if (lengthSquared == 0.0f)
        return -1;
    const Vector c = level.center;
    const float t = ((c.x - o.x) * d.x + (c.y - o.y) * d.y) / lengthSquared;
    const Vector mirrored = c + ((c - o) - d * t);
    if (mirrored.x == c.x && mirrored.y == c.y)
        return -1;
    return Quadrant(level, mirrored);
}

SegmentChildren ChildrenOnSegment(const Region& level, const Vector& o, const Vector& d)
{
    const Vector low(d.x < 0 ? o.x + d.x : o.x, d.y < 0 ? o.y + d.y : o.y);
    const Vector high(d.x < 0 ? o.x : o.x + d.x, d.y < 0 ? o.y : o.y + d.y);
    return {Quadrant(level, low), Quadrant(level, high), UncrossedChild(level, o, d)};
}

void QuerySegmentLevel(Region& level, Region* const* children, const Vector& o, const Vector& d, NodeVisitor visitor)
{
    for (Node* node : level.entries)
        visitor(node);
    if (!level.split)
        return;
    const SegmentChildren reach = ChildrenOnSegment(level, o, d);
    for (int xBit = reach.low >> 1; xBit <= reach.high >> 1; ++xBit)
        for (int yBit = reach.low & 1; yBit <= (reach.high & 1); ++yBit) {
            const int child = xBit * 2 + yBit;
            if (child != reach.skipped)
                children[child]->QuerySegment(o, d, visitor);
        }
}

}  // namespace detail

}  // namespace Tessark
