#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tessark/Quadtree.h"

using namespace Tessark;

namespace {

// A small tree of its own for every test: root 1024 wide, three levels below.
struct TreeFixture : ::testing::Test {
    Quadtree<2> tree{Vector(1024, 1024, 0), Vector(0, 0, 0)};
    std::vector<std::unique_ptr<Node>> nodes;

    Node* Add(float x, float y, float w = 2, float h = 2)
    {
        nodes.push_back(std::make_unique<Node>());
        Node* node = nodes.back().get();
        node->center = Vector(x, y, 0);
        node->size = Vector(w, h, 0);
        node->root = &tree;
        node->region = tree.Insert(node);
        return node;
    }

    std::vector<Node*> QueryBox(const Vector& c, const Vector& s)
    {
        std::vector<Node*> seen;
        auto visit = [&](Node* n) { seen.push_back(n); };
        tree.QueryBox(c, s, visit);
        return seen;
    }

    std::vector<Node*> QuerySegment(const Vector& o, const Vector& d)
    {
        std::vector<Node*> seen;
        auto visit = [&](Node* n) { seen.push_back(n); };
        tree.QuerySegment(o, d, visit);
        return seen;
    }

    // Eleven small boxes in the lower half, spread over two children so that neither splits.
    void SplitRoot()
    {
        for (int i = 0; i < 11; ++i)
            Add(i < 6 ? -400.0f + 20 * i : 200.0f + 20 * i, -400);
    }

    static bool Has(const std::vector<Node*>& seen, const Node* n)
    {
        return std::find(seen.begin(), seen.end(), n) != seen.end();
    }
};

}  // namespace

TEST(QuadtreeLayout, ChildrenFollowTheIndexTable)
{
    Quadtree<1> tree(Vector(100, 60, 4), Vector(10, 20, 3));
    const auto children = tree.Children();
    const Vector expected[4] = {{-15, 5, 3}, {-15, 35, 3}, {35, 5, 3}, {35, 35, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(children[i]->center, expected[i]) << i;
        EXPECT_EQ(children[i]->size, Vector(50, 30, 2)) << i;
        EXPECT_TRUE(children[i]->active);
        EXPECT_EQ(children[i]->capacity, 10);
    }
    const auto leaves = tree.children[0].Children();
    EXPECT_EQ(leaves[3]->size, Vector(25, 15, 1));
    EXPECT_EQ(leaves[3]->Children()[0], nullptr);
}

TEST(QuadtreeLayout, QuadrantComparisonsAreStrict)
{
    Region region(Vector(10, 10, 0), Vector(0, 0, 0));
    struct Case {
        Vector p;
        int quadrant;
    };
    const Case cases[] = {{{0, 0}, 0}, {{-1, 1}, 1}, {{1, -1}, 2}, {{1, 1}, 3}, {{0, 1}, 1}, {{1, 0}, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Quadrant(region, c.p), c.quadrant) << c.p.x << "," << c.p.y;
}

TEST_F(TreeFixture, EleventhInsertSplitsAndHandsEntriesDown)
{
    Node* straddlesX = Add(0, 100, 4, 4);
    Node* straddlesY = Add(-100, 0, 4, 4);
    std::vector<Node*> placed;
    const Vector spots[8] = {{-100, -100}, {-100, 100}, {100, -100}, {100, 100},
                             {-300, -300}, {-300, 300}, {300, -300}, {300, 300}};
    for (const Vector& s : spots)
        placed.push_back(Add(s.x, s.y));
    EXPECT_FALSE(tree.split);
    EXPECT_EQ(tree.entries.size(), 10u);
    for (Node* n : placed)
        EXPECT_EQ(n->region, &tree);

    Node* eleventh = Add(200, 200);
    EXPECT_TRUE(tree.split);
    // Only the two that straddle the centre stay; each was taken out and put back, the last first.
    ASSERT_EQ(tree.entries.size(), 2u);
    EXPECT_EQ(tree.entries[0], straddlesY);
    EXPECT_EQ(tree.entries[1], straddlesX);
    const int expectedChild[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(placed[i]->region, &tree.children[expectedChild[i]]) << i;
    EXPECT_EQ(eleventh->region, &tree.children[3]);
    EXPECT_FALSE(tree.children[3].split);  // three entries: no need to split further
}

TEST_F(TreeFixture, LowCornerOnTheCentreStraddles)
{
    SplitRoot();
    ASSERT_TRUE(tree.split);
    Node* onCentre = Add(5, 100, 10, 2);    // low x exactly 0: xBit 0 on the low side, 1 on the high side
    Node* pastCentre = Add(6, 100, 10, 2);  // low x 1
    EXPECT_EQ(onCentre->region, &tree);
    EXPECT_EQ(pastCentre->region, &tree.children[3]);
}

TEST_F(TreeFixture, PointQueryVisitsOnlyThePathToThePoint)
{
    SplitRoot();
    Node* atRoot = Add(0, 0, 10, 10);
    std::vector<Node*> upperRight;
    for (int i = 0; i < 11; ++i)
        upperRight.push_back(Add(260 + 10 * i, 260));  // splits child 3
    Node* nearPoint = Add(100, 100);
    Node* sameChildOtherLeaf = Add(400, 100);
    Node* otherChild = Add(-100, 100);

    const std::vector<Node*> seen = QueryBox(Vector(100, 100, 0), Vector(0, 0, 0));
    EXPECT_TRUE(Has(seen, atRoot));
    EXPECT_TRUE(Has(seen, nearPoint));
    EXPECT_FALSE(Has(seen, sameChildOtherLeaf));
    EXPECT_FALSE(Has(seen, otherChild));
    EXPECT_FALSE(Has(seen, upperRight[0]));
    EXPECT_FALSE(Has(seen, nodes[0].get()));
    EXPECT_EQ(seen.front(), atRoot);  // own entries come first
}

TEST_F(TreeFixture, BoxQuerySpanningTheCentreVisitsEveryQuadrantItTouches)
{
    SplitRoot();
    Node* lowerLeft = Add(-300, -300);
    Node* lowerRight = Add(300, -300);
    Node* upperRight = Add(300, 300);
    const std::vector<Node*> seen = QueryBox(Vector(100, -100, 0), Vector(400, 20, 0));  // x -100..300, y below 0
    EXPECT_TRUE(Has(seen, lowerLeft));
    EXPECT_TRUE(Has(seen, lowerRight));
    EXPECT_FALSE(Has(seen, upperRight));
}

TEST_F(TreeFixture, HorizontalSegmentAboveTheCentreVisitsUpperChildrenOnly)
{
    SplitRoot();
    Node* upperLeft = Add(-200, 200);
    Node* upperRight = Add(200, 200);
    Node* lowerLeft = Add(-200, -200);
    Node* lowerRight = Add(200, -200);
    const std::vector<Node*> seen = QuerySegment(Vector(-512, 100, 0), Vector(1024, 0, 0));
    EXPECT_TRUE(Has(seen, upperLeft));
    EXPECT_TRUE(Has(seen, upperRight));
    EXPECT_FALSE(Has(seen, lowerLeft));
    EXPECT_FALSE(Has(seen, lowerRight));
}

TEST_F(TreeFixture, SegmentSkipsOnlyTheQuadrantItsLineCannotCross)
{
    SplitRoot();
    Node* quadrant[4] = {Add(-200, -200), Add(-200, 200), Add(200, -200), Add(200, 200)};
    struct Case {
        Vector o, d;
        bool visits[4];
    };
    const Case cases[] = {
        // Up-right diagonal passing below-right of the centre: the upper-left quadrant is out of reach.
        {{-400, -500}, {900, 900}, {true, false, true, true}},
        // The same line shifted through the centre itself: every quadrant it spans is searched.
        {{-400, -400}, {800, 800}, {true, true, true, true}},
        // Along the x axis through the centre, right to left: y = 0 belongs to the lower quadrants.
        {{400, 0}, {-800, 0}, {true, false, true, false}},
        // No length: only the point's own quadrant.
        {{200, 200}, {0, 0}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        const std::vector<Node*> seen = QuerySegment(c.o, c.d);
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(Has(seen, quadrant[q]), c.visits[q]) << c.o.x << "," << c.o.y << " q" << q;
    }
}

TEST_F(TreeFixture, RelocateFollowsTheBoxAndSplitStays)
{
    SplitRoot();
    Node* moving = nodes[3].get();
    EXPECT_EQ(moving->region, &tree.children[0]);
    moving->center = Vector(300, 300, 0);
    Relocate(moving);
    EXPECT_EQ(moving->region, &tree.children[3]);
    EXPECT_EQ(std::count(tree.children[0].entries.begin(), tree.children[0].entries.end(), moving), 0);

    for (auto& n : nodes)
        RemoveNode(n.get());
    EXPECT_TRUE(tree.split);
    EXPECT_TRUE(tree.children[0].entries.empty());
    EXPECT_TRUE(tree.entries.empty());
}

TEST_F(TreeFixture, BoxesOutsideTheTreeAreStillFound)
{
    SplitRoot();
    Node* far = Add(5000, 5000);
    const std::vector<Node*> seen = QueryBox(Vector(5000, 5000, 0), Vector(0, 0, 0));
    EXPECT_TRUE(Has(seen, far));
}

TEST(QuadtreeLeaves, LeafTakesEntriesWithoutLimit)
{
    Quadtree<0> tree(Vector(64, 64, 0), Vector(0, 0, 0));
    std::vector<Node> nodes(40);
    for (Node& n : nodes) {
        n.center = Vector(10, 10, 0);
        n.root = &tree;
        n.region = tree.Insert(&n);
    }
    EXPECT_TRUE(tree.split);
    EXPECT_EQ(tree.children[3].entries.size(), 40u);
    EXPECT_FALSE(tree.children[3].split);
}

// The step's filtered query must see exactly the entries the plain query sees and the pair test accepts,
// in the same order, after the tree has split at several levels and entries have moved.
TEST_F(TreeFixture, TouchingQueryMatchesFilteredPlainQuery)
{
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 1000) - 500.0f;
    };
    for (int i = 0; i < 300; ++i)
        Add(next(), next(), 1 + (next() + 500) / 20, 1 + (next() + 500) / 40);
    // A long list at the root (more than one chunk of the filtered scan): boxes across the centre line.
    for (int i = 0; i < 150; ++i)
        Add(0, next(), 4, 2);
    for (int i = 0; i < 100; ++i) {
        Node* moving = nodes[i * 3].get();
        moving->center = Vector(next(), next(), 0);
        Relocate(moving);
    }
    for (int q = 0; q < 80; ++q) {
        const Vector c(q % 2 ? 0.0f : next(), next(), 0), s(20 + (next() + 500) / 10, 20 + (next() + 500) / 10, 0);
        const EntryBox filter = EntryBox::Of(Vector(c.x + 3, c.y - 2, 0), s);
        std::vector<Node*> expected;
        for (Node* n : QueryBox(c, s))
            if (filter.Touches(EntryBox::Of(n->center, n->size)))
                expected.push_back(n);
        std::vector<Node*> seen;
        auto visit = [&](Node* n) { seen.push_back(n); };
        tree.QueryBoxTouching(c, s, filter, visit);
        EXPECT_EQ(seen, expected) << q;
    }
    EXPECT_TRUE(tree.children[0].split);
    EXPECT_GT(tree.entries.size(), 130u);
}

// The step moves a body without the descent from the root when the descent would lead back to where it
// is: that must be exactly when Relocate leaves the Node in its Region, at the end of its list.
TEST_F(TreeFixture, WouldKeepForetellsWhereRelocateStoresTheNode)
{
    unsigned seed = 777;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<float>((seed >> 8) % 10000) / 10000.0f - 0.5f) * range;
    };
    for (int i = 0; i < 400; ++i)
        Add(next(1000), next(1000), 1 + std::abs(next(30)), 1 + std::abs(next(30)));
    for (int i = 0; i < 60; ++i)
        Add(next(2), next(1000), 4, 4);  // across the root's centre line
    Add(3000, -3000, 4, 4);              // outside the tree
    int kept = 0, moved = 0;
    for (int round = 0; round < 2000; ++round) {
        Node* node = nodes[static_cast<size_t>(round * 7) % nodes.size()].get();
        const float step = round % 3 == 0 ? 1.0f : round % 3 == 1 ? 20.0f : 300.0f;
        node->center += Vector(next(step), next(step), 0);
        Region* before = node->region;
        const bool foretold = before->WouldKeep(*node);
        Relocate(node);
        EXPECT_EQ(node->region == before, foretold) << round;
        EXPECT_EQ(node->region->entries.back(), node) << round;
        (foretold ? kept : moved) += 1;
    }
    EXPECT_GT(kept, 200);
    EXPECT_GT(moved, 200);
}

TEST_F(TreeFixture, MoveEntryToEndActsAsRelocateIntoTheSameRegion)
{
    SplitRoot();
    Node* a = Add(0, 100, 4, 4);
    Node* b = Add(0, 200, 4, 4);
    Node* c = Add(0, 300, 4, 4);
    ASSERT_EQ(tree.entries, (std::vector<Node*>{a, b, c}));
    a->center = Vector(1, 120, 0);
    EXPECT_TRUE(a->region->WouldKeep(*a));
    EXPECT_TRUE(tree.MoveEntryToEnd(a));
    EXPECT_EQ(tree.entries, (std::vector<Node*>{b, c, a}));
    EXPECT_EQ(tree.boxes.back().lowY, 118.0f);
    EXPECT_EQ(tree.boxes.front().lowY, 198.0f);
    Node stranger;
    EXPECT_FALSE(tree.MoveEntryToEnd(&stranger));
    EXPECT_EQ(tree.entries.size(), 3u);
}
