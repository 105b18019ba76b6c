#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tessark/Quadtree.h"
#include "tessark/TouchIndex.h"

using namespace Tessark;

namespace {

// A tree split at several levels, with long lists across centre lines, boxes outside the tree, boxes
// far bigger than the rest, and the odd boxes a body can get (no size, a negative size, not finite).
struct IndexFixture : ::testing::Test {
    Quadtree<3> tree{Vector(1024, 1024, 0), Vector(0, 0, 0)};
    std::vector<std::unique_ptr<Node>> nodes;
    unsigned seed = 2024;

    float Next(float range)
    {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<float>((seed >> 8) % 100000) / 100000.0f - 0.5f) * range;
    }

    Node* Add(float x, float y, float w, float h)
    {
        nodes.push_back(std::make_unique<Node>());
        Node* node = nodes.back().get();
        node->center = Vector(x, y, 0);
        node->size = Vector(w, h, 0);
        node->root = &tree;
        node->owner = node;
        node->region = tree.Insert(node);
        return node;
    }

    void Populate()
    {
        for (int i = 0; i < 600; ++i)
            Add(Next(1000), Next(1000), 2 + std::fabs(Next(20)), 2 + std::fabs(Next(20)));
        for (int i = 0; i < 120; ++i)
            Add(Next(4), Next(1000), 6, 3);  // across the root's x line
        for (int i = 0; i < 80; ++i)
            Add(-256 + Next(4), Next(500), 5, 5);  // across a child's line
        for (int i = 0; i < 60; ++i)
            Add(Next(6000), Next(6000), 8, 8);  // mostly outside the tree
        for (int i = 0; i < 6; ++i)
            Add(Next(800), Next(800), 300 + Next(200), 40);  // walls
        Add(10, 10, 0, 0);
        Add(-30, 40, -6, 4);
        Add(std::numeric_limits<float>::quiet_NaN(), 0, 4, 4);
        Add(0, 0, std::numeric_limits<float>::infinity(), 4);
        // Entries that moved after the tree split, and one without an owner (an ended body).
        for (int i = 0; i < 150; ++i) {
            Node* moving = nodes[static_cast<size_t>(i) * 4].get();
            moving->center = Vector(Next(1000), Next(1000), 0);
            Relocate(moving);
        }
        nodes[5]->owner = nullptr;
    }

    // What the tree query visits, entries without an owner left out (the step skips them).
    std::vector<Node*> TreeVisits(Vector& center, const Vector& size, const EntryBox& filter, int moveEvery,
                                  Vector push)
    {
        std::vector<Node*> seen;
        auto visit = [&](Node* n) {
            if (!n->owner)
                return;
            seen.push_back(n);
            if (moveEvery > 0 && seen.size() % moveEvery == 0)
                center += push;
        };
        tree.QueryBoxTouching(center, size, filter, visit);
        return seen;
    }
};

}  // namespace

// The step's queries go through the index: it must visit exactly what the tree query visits, in the
// same order, also when the visitor moves the query box on the way (as a push out of a wall does),
// which changes where the tree query descends after that point.
TEST_F(IndexFixture, VisitsWhatTheTreeQueryVisitsInItsOrder)
{
    Populate();
    TouchIndex index;
    index.Build(tree);
    EXPECT_EQ(index.EntryCount(), nodes.size() - 1);  // all but the ownerless one

    struct Move {
        int every;  // the visitor moves the box after every n-th visit; 0 never
        float dx, dy;
    };
    const Move moves[] = {{0, 0, 0}, {1, 7, -5}, {2, -40, 30}, {3, 300, 0}, {1, 0.5f, 0.5f}};
    int answered = 0, visitedSome = 0, total = 0, movedChangedVisits = 0;
    for (const Move& move : moves)
        for (int q = 0; q < 400; ++q) {
            // Queries near the busy lines half of the time; a filter box offset from the query box, as a
            // body's bounds are from its moved position.
            const float x = q % 2 ? Next(16) : Next(1100), y = q % 3 ? Next(1100) : -256 + Next(16);
            const Vector size(1 + std::fabs(Next(40)), 1 + std::fabs(Next(40)), 0);
            const EntryBox filter = EntryBox::Of(Vector(x + Next(6), y + Next(6), 0), size);
            Vector treeCenter(x, y, 0);
            const std::vector<Node*> expected =
                TreeVisits(treeCenter, size, filter, move.every, Vector(move.dx, move.dy, 0));
            Vector stillCenter(x, y, 0);
            movedChangedVisits += TreeVisits(stillCenter, size, filter, 0, Vector()) != expected;

            Vector center(x, y, 0);
            std::vector<Node*> seen;
            auto visit = [&](Node* n) {
                seen.push_back(n);
                if (move.every > 0 && seen.size() % move.every == 0)
                    center += Vector(move.dx, move.dy, 0);
            };
            ++total;
            if (!index.VisitTouching(center, size, filter, visit)) {
                EXPECT_TRUE(seen.empty());
                continue;
            }
            ++answered;
            visitedSome += !expected.empty();
            EXPECT_EQ(seen, expected) << "query " << q << " moving every " << move.every;
            EXPECT_EQ(center, treeCenter) << "query " << q;
        }
    // The comparison means something only if the index answered, found things, and met queries whose
    // moves changed what the tree visits.
    EXPECT_EQ(answered, total);
    EXPECT_GT(visitedSome, total / 4);
    EXPECT_GT(movedChangedVisits, 20);
}

TEST_F(IndexFixture, LeavesOddQueriesToTheTree)
{
    Populate();
    TouchIndex index;
    index.Build(tree);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector center, size;
        EntryBox filter;
    };
    const Case cases[] = {
        {{nan, 0, 0}, {4, 4, 0}, EntryBox::Of({0, 0, 0}, {4, 4, 0})},
        {{0, 0, 0}, {inf, 4, 0}, EntryBox::Of({0, 0, 0}, {4, 4, 0})},
        {{0, 0, 0}, {4, 4, 0}, EntryBox::Of({0, 0, 0}, {-4, 4, 0})},
        {{0, 0, 0}, {4, 4, 0}, EntryBox::Of({0, 0, 0}, {4000, 4000, 0})},
    };
    for (const Case& c : cases) {
        int visits = 0;
        auto visit = [&visits](Node*) { ++visits; };
        EXPECT_FALSE(index.VisitTouching(c.center, c.size, c.filter, visit));
        EXPECT_EQ(visits, 0);
    }
    // An empty tree answers every query with nothing.
    Quadtree<1> empty(Vector(64, 64, 0), Vector(0, 0, 0));
    TouchIndex none;
    none.Build(empty);
    int visits = 0;
    auto visit = [&visits](Node*) { ++visits; };
    EXPECT_TRUE(
        none.VisitTouching(Vector(1, 1, 0), Vector(2, 2, 0), EntryBox::Of(Vector(1, 1, 0), Vector(2, 2, 0)), visit));
    EXPECT_EQ(visits, 0);
}
