#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tessark/CollisionGroups.h"
#include "tessark/ConvexMesh.h"
#include "tessark/PhysicsBody.h"

namespace TessarkTest {

using Tessark::Matrix3;
using Tessark::PhysicsBody;
using Tessark::Vector;

// The unit square of the game's mesh library, clockwise with y up.
inline int SquareMesh()
{
    const int found = Tessark::FindMesh("SquareMesh");
    if (found >= 0)
        return found;
    return Tessark::RegisterMesh("SquareMesh",
                                 {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
}

// A square turned by 45 degrees with its corners one unit from the centre.
inline int DiamondMesh()
{
    const int found = Tessark::FindMesh("DiamondTest");
    if (found >= 0)
        return found;
    return Tessark::RegisterMesh("DiamondTest", {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}});
}

// A float's bits: results compared to the bit, signed zeros included.
inline std::uint32_t Bits(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

inline Matrix3 Translation(float x, float y)
{
    Matrix3 m;
    m.m[0][2] = x;
    m.m[1][2] = y;
    return m;
}

inline Matrix3 ScaleAt(float x, float y, float scale)
{
    Matrix3 m = Translation(x, y);
    m.m[0][0] = scale;
    m.m[1][1] = scale;
    return m;
}

// Bodies as the game's Collision component leaves them: touchable, with the polygon following position.
struct World {
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<int> contacts;  // onContact calls per body, by creation index

    PhysicsBody& Add(std::unique_ptr<PhysicsBody> body, float x, float y, float scale)
    {
        PhysicsBody& b = *body;
        const int index = static_cast<int>(bodies.size());
        contacts.push_back(0);
        b.position = Vector(x, y, 0);
        b.matrix = ScaleAt(x, y, scale);
        b.preStep = [&b] {
            b.matrix.m[0][2] = b.position.x;
            b.matrix.m[1][2] = b.position.y;
        };
        b.onContact = [this, index](PhysicsBody&, int, Vector) {
            ++contacts[index];
            return true;
        };
        bodies.push_back(std::move(body));
        return b;
    }
    PhysicsBody& Circle(float x, float y, float radius, float mass)
    {
        return Add(std::make_unique<PhysicsBody>(SquareMesh(), Tessark::circle, radius, mass), x, y, 1);
    }
    PhysicsBody& Square(float x, float y, float side, float mass)
    {
        return Add(std::make_unique<PhysicsBody>(SquareMesh(), Tessark::convexMesh, 0.0f, mass), x, y, side);
    }
    void Step(float seconds, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            Tessark::StepWorld(seconds);
    }
};

// Three groups: "a" overlaps "b", "a" is solid with "c", "b" ignores "c"; no group meets itself.
inline void RegisterTestGroups()
{
    Tessark::ClearCollisionGroups();
    const int a = Tessark::RegisterCollisionGroup("a");
    const int b = Tessark::RegisterCollisionGroup("b");
    const int c = Tessark::RegisterCollisionGroup("c");
    Tessark::SetInteraction(a, b, Tessark::kOverlap);
    Tessark::SetInteraction(a, c, Tessark::kSolid);
}

}  // namespace TessarkTest
