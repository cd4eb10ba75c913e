// Bounding boxes under anchor, scale, flips and clockwise rotation; space conversions through a
// nested tree; rectangle and circle tests where touching edges count as meeting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace {

using namespace eng;

// Node transforms and Rect tests are checked against values worked out by hand, mostly from tables
// whose rows are run in a loop with the row's name in the failure message. Boxes are compared by
// this helper through their lower left corner and size, within a thousandth, because rotation goes
// through floating point. The conversion test instead plays the methods off against each other:
// there and back, in one step or by way of the parent. Points and rectangles touching an edge must
// count exactly, so those tests allow no tolerance.
void expectRectNear(const Rect& actual, const Rect& expected) {
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(actual.minX(), expected.minX(), kTol);
    EXPECT_NEAR(actual.minY(), expected.minY(), kTol);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTol);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTol);
}

// Each node stands at (200, 300) without a parent. With the centre anchor, a 100 x 50 node starts
// at 200 - 50 = 150 and 300 - 25 = 275.
TEST(CoreGeometry, BoundingBoxFollowsAnchorScaleAndRotation) {
    const float d = 100 * std::sqrt(2.0f);  // the diagonal of a 100 x 100 square
    struct Case {
        const char* name;
        Size size;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        // Given as x, y, width, height from the lower left corner. The size stays positive under a
        // negative scale: flipped about the corner, x runs from 200 - 100 to 200, which is x 100
        // and width 100.
        Rect box;
    };
    // A clockwise quarter turn takes (x, y) to (y, -x): the far corner (100, 50) goes to (50,
    // -100), so the box is x 200 to 250 and y 200 to 300. The last row fixes the order of scale
    // and rotation. Flipping first gives (-100, 50), then turning gives (50, 100), hence y 300 to
    // 400; turning first would put the box at (150, 200).
    const Case cases[] = {
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"corner anchor", {100, 50}, {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"far corner anchor", {100, 50}, {1, 1}, 1, 1, 0, {100, 250, 100, 50}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, 2, 2, 0, {100, 250, 200, 100}},
        {"flipped about the centre", {100, 50}, {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
        {"flipped about the corner", {100, 50}, {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
        {"flipped and stretched upside down", {100, 50}, {0, 0}, 1, -2, 0, {200, 200, 100, 100}},
        {"quarter turn about the centre", {100, 50}, {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"quarter turn clockwise about the corner",
         {100, 50},
         {0, 0},
         1,
         1,
         90,
         {200, 200, 50, 100}},
        {"quarter turn anticlockwise", {100, 50}, {0, 0}, 1, 1, -90, {150, 300, 50, 100}},
        {"half turn", {100, 50}, {0, 0}, 1, 1, 180, {100, 250, 100, 50}},
        {"eighth turn", {100, 100}, {0.5f, 0.5f}, 1, 1, 45, {200 - d / 2, 300 - d / 2, d, d}},
        {"turned and flipped", {100, 50}, {0, 0}, -1, 1, 90, {200, 300, 50, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(200, 300);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        expectRectNear(n->getBoundingBox(), c.box);
    }
}

TEST(CoreGeometry, ConversionsRoundTripThroughANestedTree) {
    // The root keeps its default placement, so the worked numbers below involve only a and b.
    auto root = Node::create(), a = Node::create(), b = Node::create(), c = Node::create();
    root->addChild(a);
    a->addChild(b);
    b->addChild(c);
    a->setPosition(100, 100);
    a->setScale(2);
    b->setPosition(10, 0);
    b->setRotation(90);  // clockwise: b's x axis points down the screen

    // Worked by hand: (5, 0) in b is (10, -5) in a, which is doubled and moved by (100, 100).
    Vec2 world = b->convertToWorldSpace({5, 0});
    EXPECT_NEAR(world.x, 120, 1e-4);
    EXPECT_NEAR(world.y, 90, 1e-4);

    c->setContentSize({40, 20});
    c->setAnchorPoint({0.5f, 0.5f});
    c->setPosition(30, -12);
    // Unequal factors, one of them negative, together with an odd angle make a wrong order of
    // scale and rotation show up. Neither factor is zero, so the transform can be inverted.
    c->setScale(-1.5f, 0.75f);
    c->setRotation(33);
    // Two of the points lie outside the 40 x 20 content, since conversions are not limited to it.
    for (Vec2 p : {Vec2(0, 0), Vec2(40, 20), Vec2(-7.5f, 13.25f), Vec2(1000, -250)}) {
        SCOPED_TRACE(::testing::Message() << "(" << p.x << ", " << p.y << ")");
        Vec2 there = c->convertToWorldSpace(p);
        Vec2 back = c->convertToNodeSpace(there);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        // Going from c to b with c's own transform and on from b must match the full chain taken
        // in one call.
        Vec2 viaParent = b->convertToWorldSpace(c->getNodeToParentTransform().apply(p));
        EXPECT_NEAR(viaParent.x, there.x, 1e-3);
        EXPECT_NEAR(viaParent.y, there.y, 1e-3);
    }
    // The anchor point lands on the position, in the parent's space.
    Vec2 anchorInB = b->convertToNodeSpace(c->convertToWorldSpaceAR({0, 0}));
    EXPECT_NEAR(anchorInB.x, 30, 1e-3);
    EXPECT_NEAR(anchorInB.y, -12, 1e-3);
    // The opposite direction: the local point (20, 10) is the anchor itself, so relative to it the
    // result is (0, 0).
    Vec2 ar = c->convertToNodeSpaceAR(c->convertToWorldSpace({20, 10}));
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);

    // The world box of c encloses its four corners in world space.
    Rect box = c->getWorldBoundingBox();
    for (Vec2 corner : {Vec2(0, 0), Vec2(40, 0), Vec2(0, 20), Vec2(40, 20)}) {
        Vec2 w = c->convertToWorldSpace(corner);
        // The box is widened by a thousandth on each side, hence twice that in width and height,
        // because corners lying on its edge may round to just outside. This shows that the box
        // encloses the corners, not that it is tight.
        EXPECT_TRUE(Rect(box.minX() - 1e-3f, box.minY() - 1e-3f, box.size.width + 2e-3f,
                         box.size.height + 2e-3f)
                        .containsPoint(w));
    }
}

TEST(CoreGeometry, RectanglesMeetPointsRectanglesAndCirclesAtTheirEdges) {
    const Rect r(10, 20, 30, 40);  // x 10..40, y 20..60
    struct PointCase {
        Vec2 p;
        bool inside;
    };
    // The first four points include two opposite corners, a point inside and one on the right
    // edge; the others miss one side each by a hundredth.
    const PointCase points[] = {
        {{10, 20}, true},      {{40, 60}, true},      {{25, 40}, true},     {{40, 30}, true},
        {{40.01f, 30}, false}, {{25, 19.99f}, false}, {{9.99f, 60}, false}, {{25, 60.01f}, false},
    };
    for (const auto& c : points)
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << "(" << c.p.x << ", " << c.p.y << ")";

    struct RectCase {
        const char* name;
        Rect other;
        bool meets;
    };
    // Sharing a single corner point is enough to meet. The row just below ends at 9 + 10.99 =
    // 19.99, short of the lower edge at 20.
    const RectCase rects[] = {
        {"touching the right edge", {40, 30, 10, 10}, true},
        {"touching the top edge", {15, 60, 5, 5}, true},
        {"touching a corner", {40, 60, 5, 5}, true},
        {"touching the bottom-left corner", {0, 10, 10, 10}, true},
        {"just right of it", {40.01f, 30, 10, 10}, false},
        {"just below it", {15, 9, 5, 10.99f}, false},
        {"inside it", {20, 30, 1, 1}, true},
        {"around it", {0, 0, 100, 100}, true},
        {"overlapping in x only", {15, 70, 5, 5}, false},
    };
    for (const auto& c : rects) {
        EXPECT_EQ(r.intersectsRect(c.other), c.meets) << c.name;
        // Which rectangle is asked must not matter, so each row is also tried the other way round.
        EXPECT_EQ(c.other.intersectsRect(r), c.meets) << c.name << " (reversed)";
    }

    struct CircleCase {
        const char* name;
        Vec2 centre;
        float radius;
        bool meets;
    };
    // What counts is the distance to the nearest point of the rectangle. From (43, 64) to the
    // corner (40, 60) it is 3 across and 4 up, exactly 5. From (44, 64) it is 4 and 4, about 5.66,
    // so a radius of 5 misses even though it exceeds each offset alone.
    const CircleCase circles[] = {
        {"touching the right edge", {45, 40}, 5, true},
        {"short of the right edge", {45, 40}, 4.99f, false},
        {"touching the bottom edge", {25, 17}, 3, true},
        {"touching a corner (3-4-5)", {43, 64}, 5, true},
        {"short of a corner", {43, 64}, 4.99f, false},
        {"off a corner, within reach of both edges' lines", {44, 64}, 5, false},
        {"centre inside, no radius", {25, 40}, 0, true},
        {"centre on the edge, no radius", {10, 40}, 0, true},
        {"enclosing it", {25, 40}, 100, true},
    };
    for (const auto& c : circles)
        EXPECT_EQ(r.intersectsCircle(c.centre, c.radius), c.meets) << c.name;
}

}  // namespace

namespace {

// Scale zero squeezes the whole node into one point, so there is no inverse to convert with. The
// result must still fall outside the content; a plain (0, 0) would not do, since the rectangle's
// own corner counts as inside.
TEST(CoreGeometryDegenerate, ANodeAtScaleZeroContainsNoPoint) {
    auto node = eng::Node::create();
    node->setContentSize({100, 100});
    node->setAnchorPoint({0, 0});
    node->setScale(0);
    for (eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(10, 10), eng::Vec2(50, 50)}) {
        eng::Vec2 local = node->convertToNodeSpace(p);
        EXPECT_FALSE(eng::Rect(0, 0, 100, 100).containsPoint(local)) << p.x << "," << p.y;
    }
}

}  // namespace
