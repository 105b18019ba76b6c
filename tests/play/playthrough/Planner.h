// A walking map of the level for the bot: a grid over the level's box whose cells the knight's body fits
// in, found by casting rays through the physics world against the level's walls, and a shortest path
// over it. It works the same in levels with and without a navigation mesh.
#pragma once

#include <vector>

#include "framework/Math.h"
#include "play/playthrough/Perception.h"

namespace playthrough {

// True when the segment meets no wall, door or piece of furniture (bodies of characters, bullets and
// pickups on the way are looked past).
bool ClearLine(const Vector& from, const Vector& to);
// The same for a body of the given radius swept along the segment (three parallel rays).
bool ClearSweep(const Vector& from, const Vector& to, float radius);

class Planner {
public:
    // Reads the level's walls; cells are `cell` units wide and free when `clearance` round them is clear.
    void Build(const Box& box, float cell, float clearance);
    bool Built() const { return !free_.empty(); }
    // Waypoints from start to goal through free cells, ending with the goal itself; empty when the goal
    // cannot be reached.
    std::vector<Vector> Path(const Vector& start, const Vector& goal) const;
    // Whether a free cell lies within a cell's width of the point and is joined to the start's.
    bool Reachable(const Vector& start, const Vector& goal) const;
    bool FreeAt(const Vector& p) const;
    // The centre of the cell joined to the start's that lies nearest to the goal (the goal itself when
    // it can be reached).
    Vector Closest(const Vector& start, const Vector& goal) const;

private:
    int Index(int cx, int cy) const { return cy * columns_ + cx; }
    Vector Centre(int cx, int cy) const;
    // The free cell nearest to the point, within a few cells; -1 when none.
    int NearestFree(const Vector& p) const;
    void Label();

    Box box_;
    float cell_ = 40.0f;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<unsigned char> free_;
    std::vector<unsigned char> links_;  // bit k: the step to neighbour k is clear
    std::vector<int> region_;           // connected part of the grid each free cell belongs to
};

}  // namespace playthrough
