/*
 * Finds walking routes by laying a square grid over a level and testing it against the physics
 * world with rays. Build marks the cells with enough room and links neighbours that can be walked
 * between, then Label numbers the connected regions. The planner's queries read that stored
 * picture: they snap points to a nearby free cell, compare region numbers to learn whether a route
 * exists, and search along the links for a path. Build must therefore run first, and again when
 * walls change. ClearLine and ClearSweep instead cast rays at the moment of the call.
 */
#include <algorithm>
#include <cmath>
#include <queue>

#include "physics/WorldQueries.h"
#include "play/playthrough/Planner.h"

namespace playthrough {

namespace {

// Steps to the eight neighbours, counter-clockwise from +x with y up. The order matters: an odd k
// is a diagonal, and k and k + 4 are opposites, which Build uses to set both ends of a link.
const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Looks past up to a few bodies that are not in the way of walking.
bool WallBetween(const Vector& from, const Vector& to)
{
    Vector origin = from;
    // At most six rays are cast. If all of them stop at bodies that are not obstacles, the line
    // counts as open.
    for (int tries = 0; tries < 6; ++tries) {
        const Vector direction(to.x - origin.x, to.y - origin.y, 0.0f);
        const float length = std::hypot(direction.x, direction.y);
        if (length < 1.0f)
            return false;
        const RayHit hit = CastRay(origin, direction);
        // hit.t is a fraction of the direction's length, so 1 or more lies at or beyond the
        // target.
        if (!hit.hitBody || hit.t >= 1.0f)
            return false;
        // A body with no object behind it counts as a wall too.
        if (IsObstacle(hit.object) || !hit.object)
            return true;
        // Step just past the body that was hit and look on.
        const float step = hit.t + 2.0f / length;
        // Over a length of 100, a hit at 0.3 gives a step of 0.32, which is 2 units past the hit.
        // A step that reaches the target leaves nothing more to test.
        if (step >= 1.0f)
            return false;
        origin = Vector(origin.x + direction.x * step, origin.y + direction.y * step, from.z);
    }
    return false;
}

}  // namespace

bool ClearLine(const Vector& from, const Vector& to) { return !WallBetween(from, to); }

// Stands in for moving a disc along the line by testing the middle line and one on either side at
// the given radius. From (0, 0) to (100, 0) with radius 20, the lines run at y 0, 20 and -20.
bool ClearSweep(const Vector& from, const Vector& to, float radius)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    // Too short to divide by its length, and too short for WallBetween to test.
    if (length < 1.0f)
        return true;
    const float nx = -dy / length * radius;
    const float ny = dx / length * radius;
    return ClearLine(from, to) &&
           ClearLine(Vector(from.x + nx, from.y + ny, from.z), Vector(to.x + nx, to.y + ny, to.z)) &&
           ClearLine(Vector(from.x - nx, from.y - ny, from.z), Vector(to.x - nx, to.y - ny, to.z));
}

Vector Planner::Centre(int cx, int cy) const
{
    return Vector(box_.minX + (static_cast<float>(cx) + 0.5f) * cell_,
                  box_.minY + (static_cast<float>(cy) + 0.5f) * cell_, 1.0f);
}

// Runs in three passes that depend on each other: free cells first, then links, which read the
// free state of neighbours, then the region labels. The cell size must be above zero.
void Planner::Build(const Box& box, float cell, float clearance)
{
    box_ = box;
    cell_ = cell;
    // Rounding up lets the last cell cover the far edge: a width of 410 with cells of 50 gives 9
    // columns.
    columns_ = std::max(1, static_cast<int>(std::ceil((box.maxX - box.minX) / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil((box.maxY - box.minY) / cell)));
    free_.assign(static_cast<size_t>(columns_) * rows_, 0);
    links_.assign(free_.size(), 0);
    for (int cy = 0; cy < rows_; ++cy) {
        for (int cx = 0; cx < columns_; ++cx) {
            const Vector c = Centre(cx, cy);
            bool clear = true;
            // A cell is free when eight spokes of length clearance, cast from its centre, meet no
            // wall. Dividing by len keeps the diagonal spokes as long as the straight ones.
            for (int k = 0; k < 8 && clear; ++k) {
                const float len = std::hypot(static_cast<float>(kDx[k]), static_cast<float>(kDy[k]));
                clear = !WallBetween(c, Vector(c.x + kDx[k] / len * clearance, c.y + kDy[k] / len * clearance, 1.0f));
            }
            free_[Index(cx, cy)] = clear ? 1 : 0;
        }
    }
    for (int cy = 0; cy < rows_; ++cy) {
        for (int cx = 0; cx < columns_; ++cx) {
            if (!free_[Index(cx, cy)])
                continue;
            for (int k = 0; k < 4; ++k) {  // each link once, from the cell on its left or below
                const int nx = cx + kDx[k];
                const int ny = cy + kDy[k];
                if (nx < 0 || ny < 0 || nx >= columns_ || ny >= rows_ || !free_[Index(nx, ny)])
                    continue;
                // A diagonal needs both cells beside it free: going from (2, 2) to (3, 3) requires
                // (3, 2) and (2, 3).
                if (k % 2 == 1 && (!free_[Index(cx + kDx[k], cy)] || !free_[Index(cx, cy + kDy[k])]))
                    continue;  // no cutting of corners
                if (WallBetween(Centre(cx, cy), Centre(nx, ny)))
                    continue;
                // The link is stored at both ends, as bit k here and as the opposite direction's
                // bit in the neighbour, so it can be walked either way.
                links_[Index(cx, cy)] |= static_cast<unsigned char>(1u << k);
                links_[Index(nx, ny)] |= static_cast<unsigned char>(1u << (k + 4));
            }
        }
    }
    Label();
}

// Flood-fills along the links, so two free cells share a region number exactly when a chain of
// links joins them. Blocked cells keep -1.
void Planner::Label()
{
    region_.assign(free_.size(), -1);
    int next = 0;
    for (size_t start = 0; start < free_.size(); ++start) {
        if (!free_[start] || region_[start] != -1)
            continue;
        std::vector<int> stack{static_cast<int>(start)};
        region_[start] = next;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int cx = at % columns_;
            const int cy = at / columns_;
            for (int k = 0; k < 8; ++k) {
                if (!(links_[at] & (1u << k)))
                    continue;
                const int n = Index(cx + kDx[k], cy + kDy[k]);
                if (region_[n] == -1) {
                    // Numbered when pushed, not when popped, so a cell enters the stack once.
                    region_[n] = next;
                    stack.push_back(n);
                }
            }
        }
        ++next;
    }
}

// Looks for a free cell in growing squares, up to three cells out, and returns -1 if there is none
// or the grid is empty. This lets a point inside a wall's margin, or slightly outside the grid,
// still be used.
int Planner::NearestFree(const Vector& p) const
{
    if (free_.empty())
        return -1;
    // floor rather than a plain cast, which would turn -0.5 into column 0 instead of -1.
    const int px = static_cast<int>(std::floor((p.x - box_.minX) / cell_));
    const int py = static_cast<int>(std::floor((p.y - box_.minY) / cell_));
    int best = -1;
    float bestDistance = 0.0f;
    // The search ends with the first square that holds a free cell; within it, the centre closest
    // to p wins.
    for (int r = 0; r <= 3 && best < 0; ++r) {
        for (int cy = py - r; cy <= py + r; ++cy) {
            for (int cx = px - r; cx <= px + r; ++cx) {
                if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_ || !free_[Index(cx, cy)])
                    continue;
                const Vector c = Centre(cx, cy);
                const float d = std::hypot(c.x - p.x, c.y - p.y);
                if (best < 0 || d < bestDistance) {
                    best = Index(cx, cy);
                    bestDistance = d;
                }
            }
        }
    }
    return best;
}

// Unlike NearestFree, this judges the exact cell under p, and a point outside the grid is not
// free.
bool Planner::FreeAt(const Vector& p) const
{
    const int px = static_cast<int>(std::floor((p.x - box_.minX) / cell_));
    const int py = static_cast<int>(std::floor((p.y - box_.minY) / cell_));
    return px >= 0 && py >= 0 && px < columns_ && py < rows_ && free_[Index(px, py)];
}

// Costs no search, since the labels already tell which cells are joined. Both points are snapped
// first, so the answer is about their nearest free cells.
bool Planner::Reachable(const Vector& start, const Vector& goal) const
{
    const int a = NearestFree(start);
    const int b = NearestFree(goal);
    return a >= 0 && b >= 0 && region_[a] == region_[b];
}

// Returns the goal itself if it can be reached, or if start has no free cell nearby. Otherwise it
// scans start's region for the cell centre with the shortest straight distance to the goal.
Vector Planner::Closest(const Vector& start, const Vector& goal) const
{
    const int from = NearestFree(start);
    const int to = NearestFree(goal);
    if (from < 0 || (to >= 0 && region_[to] == region_[from]))
        return goal;
    Vector best = start;
    float bestDistance = 1e30f;
    for (size_t i = 0; i < free_.size(); ++i) {
        if (!free_[i] || region_[i] != region_[from])
            continue;
        const Vector c = Centre(static_cast<int>(i) % columns_, static_cast<int>(i) / columns_);
        const float d = std::hypot(c.x - goal.x, c.y - goal.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

// A* over the linked cells, in units of one cell. Returns waypoints without the start and ending
// in the exact goal, or nothing if no route exists.
std::vector<Vector> Planner::Path(const Vector& start, const Vector& goal) const
{
    const int from = NearestFree(start);
    const int to = NearestFree(goal);
    if (from < 0 || to < 0 || region_[from] != region_[to])
        return {};
    std::vector<float> cost(free_.size(), 1e30f);
    std::vector<int> parent(free_.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int gx = to % columns_;
    const int gy = to / columns_;
    // The cost on an open grid: 5 across and 2 up is two diagonals and three straight steps, 5 +
    // 0.414 * 2 = 5.83. It does not exceed the true cost, so the search may stop when the target
    // is first taken from the queue.
    auto estimate = [&](int at) {
        const float dx = static_cast<float>(std::abs(at % columns_ - gx));
        const float dy = static_cast<float>(std::abs(at / columns_ - gy));
        return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
    };
    cost[from] = 0.0f;
    open.push({estimate(from), from});
    while (!open.empty()) {
        const auto [score, at] = open.top();
        open.pop();
        if (at == to)
            break;
        // The queue cannot lower an entry's score, so a better route pushes a second one. This
        // drops the outdated entry; the small margin absorbs float rounding.
        if (score - estimate(at) > cost[at] + 1e-3f)
            continue;
        const int cx = at % columns_;
        const int cy = at / columns_;
        for (int k = 0; k < 8; ++k) {
            if (!(links_[at] & (1u << k)))
                continue;
            const int n = Index(cx + kDx[k], cy + kDy[k]);
            const float c = cost[at] + (k % 2 ? 1.41421356f : 1.0f);
            if (c < cost[n]) {
                cost[n] = c;
                parent[n] = at;
                open.push({c + estimate(n), n});
            }
        }
    }
    if (from != to && parent[to] < 0)
        return {};
    std::vector<Vector> path{goal};
    // Walks back from the target, whose own centre is replaced by the goal. If start and goal
    // share a cell, the parent is -1 and the path is the goal alone.
    for (int at = parent[to]; at >= 0 && at != from; at = parent[at])
        path.push_back(Centre(at % columns_, at / columns_));
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace playthrough
