/*
 * Checks the wave effect of a grid node by ticking the director and drawing into a renderer that
 * only records its calls. While a wave action runs, the children go into an offscreen picture,
 * which is then shown on a mesh with lifted corners. Once the action ends or is stopped, the grid
 * is flat and draws its children directly. The expected corner positions are worked out here from
 * the wave formula and a perspective view, and compared with the recorded mesh.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"

#include <cmath>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/grid/NodeGrid.h"
#include "engine/grid/Waves3D.h"

namespace {

using eng::NodeGrid;
using eng::Vec2;
using eng::Waves3D;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPi = 3.14159265f;

// A 300x200 grid of 15x10 cells (20 px each), two waves of amplitude 10 over 2 s.
class GridWavesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director->reset();
        scene = eng::Scene::create();
        director->runWithScene(scene);
        grid = NodeGrid::create(eng::Rect(0, 0, 300, 200));
        // Must agree with the 1000 in expectedCorner(), which uses it for the perspective.
        grid->setEyeDistance(1000);
        scene->addChild(grid);
        picture = eng::Node::create();
        picture->setContentSize({300, 200});
        grid->addChild(picture);
    }
    void TearDown() override { director->reset(); }
    void run(double seconds) {
        // Rounded, because the division can land just below a whole number and a plain cast would
        // then lose a frame. For example, 0.5 s gives 30 frames.
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) director->tick(kFrame);
    }
    // Where corner (col, row) must be drawn at progress t.
    static Vec2 expectedCorner(int col, int row, float t) {
        Vec2 p(col * 20.0f, row * 20.0f);
        // Two waves make two full turns of the sine over the action, and the place of the corner
        // shifts the phase by 0.01 a unit. The height stays within -10 and 10.
        float z = std::sin(t * kPi * 2 * 2 + (p.x + p.y) * 0.01f) * 10;
        Vec2 centre(150, 100);
        // Perspective about the middle of the grid: a corner lifted by 10 moves outwards by
        // 1000/990, so one 150 units from the centre is drawn 1.5 units further out.
        return centre + (p - centre) * (1000 / (1000 - z));
    }
    void expectWavesAt(float t, const eng::Affine& toWorld = {}) {
        RecordingRenderer renderer;
        grid->draw(renderer, toWorld, 1);
        ASSERT_EQ(renderer.meshes.size(), 1u);
        const auto& mesh = renderer.meshes[0];
        // 15 x 10 cells have 16 x 11 corners, and a cell takes 6 indices for its two triangles.
        // These checks are fatal as the loop below indexes the array without a test.
        ASSERT_EQ(mesh.vertices.size(), 16u * 11u);
        EXPECT_EQ(mesh.indices.size(), 15u * 10u * 6u);
        for (int row = 0; row <= 10; ++row) {
            for (int col = 0; col <= 15; ++col) {
                Vec2 want = toWorld.apply(expectedCorner(col, row, t));
                // Vertices lie row by row, 16 to a row, starting at the grid's bottom left.
                Vec2 got = mesh.vertices[row * 16 + col].pos;
                EXPECT_NEAR(got.x, want.x, 1e-3) << col << "," << row << " at " << t;
                EXPECT_NEAR(got.y, want.y, 1e-3) << col << "," << row << " at " << t;
            }
        }
    }
    eng::Director* director = eng::Director::getInstance();
    std::shared_ptr<eng::Scene> scene;
    std::shared_ptr<NodeGrid> grid;
    std::shared_ptr<eng::Node> picture;
};

TEST_F(GridWavesTest, WavesLiftTheCornersAndEndFlat) {
    // The sequence goes on after the waves (and keeps them alive): they must still end flat.
    grid->runAction(
        eng::Sequence::create({Waves3D::create(2, {15, 10}, 2, 10), eng::DelayTime::create(10)}));
    run(0.5);
    ASSERT_TRUE(grid->isGridActive());
    // Half a second of 2 s is progress 0.25. Corner (3, 4) lies at (60, 80), whose sum of 140
    // times 0.01 is the phase of 1.4.
    EXPECT_NEAR(grid->getVertexZ(3, 4), std::sin(0.25f * kPi * 4 + 1.4f) * 10, 1e-4);
    expectWavesAt(0.25f);
    run(0.75);
    // 1.25 s of 2 s have passed, so progress is 0.625.
    expectWavesAt(0.625f);
    expectWavesAt(0.625f, eng::Affine{2, 0, 0, 2, 40, 50});  // the node's place applies after

    // 2.05 s in total: the waves are over while the sequence is still in its delay.
    run(0.8);  // past the end
    EXPECT_FALSE(grid->isGridActive());
    for (int row = 0; row <= 10; ++row)
        for (int col = 0; col <= 15; ++col) ASSERT_EQ(grid->getVertexZ(col, row), 0) << col << row;
    RecordingRenderer renderer;
    grid->draw(renderer, {}, 1);
    EXPECT_TRUE(renderer.meshes.empty());
    EXPECT_TRUE(renderer.offscreen.empty());
    ASSERT_EQ(renderer.childrenDrawn.size(), 1u);  // drawn straight, as any node
    EXPECT_EQ(renderer.childrenDrawn[0], grid.get());
}

TEST_F(GridWavesTest, ChildrenAreDrawnIntoThePictureTheMeshShows) {
    auto hidden = eng::Node::create();
    hidden->setVisible(false);
    grid->addChild(hidden);
    auto second = eng::Node::create();
    // Added last but with z -1, so it is drawn before the picture. The hidden child must not
    // appear at all.
    grid->addChild(second, -1);
    grid->runAction(Waves3D::create(2, {15, 10}, 2, 10));
    run(0.1);
    RecordingRenderer renderer;
    grid->draw(renderer, eng::Affine{1.5f, 0, 0, 1.5f, 0, 0}, 0.5f);
    ASSERT_EQ(renderer.offscreen.size(), 2u);  // visible children, lowest z first, cleared once
    EXPECT_EQ(renderer.offscreen[0].node, second.get());
    // Only the first child clears the target. A second clear would wipe out what the first one
    // drew.
    EXPECT_TRUE(renderer.offscreen[0].clear);
    EXPECT_EQ(renderer.offscreen[1].node, picture.get());
    EXPECT_FALSE(renderer.offscreen[1].clear);
    // The picture has the grid's on-screen resolution: 1.5 pixels a unit.
    const auto& target = renderer.offscreen[0].target;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->pixelsWide(), 450);
    EXPECT_EQ(target->pixelsHigh(), 300);
    // The grid's far corner must land on the far corner of the texture: 300 x 1.5 = 450 and 200 x
    // 1.5 = 300.
    Vec2 corner = renderer.offscreen[0].toTarget.apply({300, 200});
    EXPECT_NEAR(corner.x, 450, 1e-3);
    EXPECT_NEAR(corner.y, 300, 1e-3);

    ASSERT_EQ(renderer.meshes.size(), 1u);
    const auto& mesh = renderer.meshes[0];
    EXPECT_EQ(mesh.texture, target);
    // Texture rows are top-down: the grid's bottom-left corner shows the picture's last row.
    EXPECT_EQ(mesh.vertices[0].uv, Vec2(0, 1));
    EXPECT_EQ(mesh.vertices.back().uv, Vec2(1, 0));
    // The opacity of 0.5 is in all four channels, as premultiplied colours need it.
    EXPECT_EQ(mesh.vertices[0].color, (eng::Color4F{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(GridWavesTest, StoppingTheActionFlattensTheGridAtOnce) {
    grid->runAction(Waves3D::create(10, {20, 7}, 7, 7));
    run(1);
    ASSERT_TRUE(grid->isGridActive());
    // The cell counts come from the action, not from the grid node, which was given only its area.
    EXPECT_EQ(grid->getGridColumns(), 20);
    EXPECT_EQ(grid->getGridRows(), 7);
    // A tenth of the way through, so the flattening has to happen on stopping and cannot wait for
    // the action's normal end.
    grid->stopAllActions();
    EXPECT_FALSE(grid->isGridActive());
    EXPECT_EQ(grid->getVertexZ(5, 5), 0);
    RecordingRenderer renderer;
    grid->draw(renderer, {}, 1);
    EXPECT_TRUE(renderer.meshes.empty());
    EXPECT_EQ(renderer.childrenDrawn.size(), 1u);
}

TEST_F(GridWavesTest, RepeatedWavesStartOverEachRound) {
    grid->runAction(eng::RepeatForever::create(Waves3D::create(2, {15, 10}, 2, 10)));
    // The first round ends flat after 2 s, so the second has to switch the grid on again. The 0.5
    // s into it give progress 0.25, just like a first run.
    run(2.5);  // half a second into the second round
    ASSERT_TRUE(grid->isGridActive());
    expectWavesAt(0.25f);
}

TEST_F(GridWavesTest, OnAPlainNodeTheActionOnlyTakesItsTime) {
    auto plain = eng::Node::create();
    scene->addChild(plain);
    // A plain node has no grid to bend. The action still lasts its full second: it is there at 0.5
    // s and gone at 1.1 s, so sequences keep their timing.
    plain->runAction(Waves3D::create(1, {15, 10}, 2, 10));
    run(0.5);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1);
    run(0.6);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

TEST_F(GridWavesTest, WithoutAGridRectTheChildrenSetTheArea) {
    auto free = NodeGrid::create();
    scene->addChild(free);
    auto a = eng::Node::create();
    a->setContentSize({100, 50});
    a->setPosition(10, 20);
    free->addChild(a);
    auto b = eng::Node::create();
    b->setContentSize({10, 10});
    b->setPosition(200, 5);
    b->setScale(2);
    free->addChild(b);
    // The area is the union of the children's boxes: a covers (10, 20) to (110, 70), and b,
    // doubled in size, (200, 5) to (220, 25). Together that is (10, 5) to (220, 70), a size of 210
    // x 65.
    EXPECT_EQ(free->getGridRect(), eng::Rect(10, 5, 210, 65));
    free->runAction(Waves3D::create(1, {4, 2}, 1, 5));
    run(0.1);
    // The last corner of the 4 x 2 cells, so it lies at the far end of that union.
    EXPECT_EQ(free->getOriginalVertex(4, 2), Vec2(220, 70));
}

}  // namespace
