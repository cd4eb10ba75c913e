#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/RenderTexture.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using render_test::expectPixels;
using render_test::Probe;
using render_test::solidTexture;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

std::shared_ptr<eng::Sprite> addSprite(eng::Node& parent, std::shared_ptr<eng::Texture> texture,
                                       Vec2 position) {
    auto sprite = eng::Sprite::createWithTexture(std::move(texture));
    sprite->setPosition(position);
    parent.addChild(sprite);
    return sprite;
}

class RendererTest : public render_test::RenderTest {};

// 20x10, red on the left half and green on the right, so a turn shows its direction.
std::shared_ptr<eng::Texture> twoTone() {
    return render_test::paintedTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
}

struct PlacementCase {
    const char* name;
    float scale, rotation;
    unsigned char opacity;
    std::vector<Probe> probes;
};

TEST_F(RendererTest, SpriteLandsWhereItsTransformSays) {
    const Color4B halfRed{128, 0, 0, 255};
    const std::vector<PlacementCase> cases = {
        // Centred on (50,40): x 40..60, y 35..45; edge pixels in, their neighbours out.
        {"plain",
         1,
         0,
         255,
         {{40, 35, kRed},
          {49, 44, kRed},
          {50, 40, kGreen},
          {59, 44, kGreen},
          {39, 40, kBlack},
          {60, 40, kBlack},
          {45, 34, kBlack},
          {45, 45, kBlack}}},
        {"scaled",
         2,
         0,
         255,
         {{30, 30, kRed}, {69, 49, kGreen}, {29, 40, kBlack}, {70, 40, kBlack}, {50, 50, kBlack}}},
        // A clockwise quarter turn stands it up (x 45..55, y 30..50) with its left half on top.
        {"turned clockwise",
         1,
         90,
         255,
         {{50, 45, kRed}, {50, 34, kGreen}, {44, 40, kBlack}, {55, 40, kBlack}, {50, 50, kBlack}}},
        {"half opacity", 1, 0, 128, {{45, 40, halfRed}, {39, 40, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = eng::Scene::create();
        auto sprite = addSprite(*scene, twoTone(), {50, 40});
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setOpacity(c.opacity);
        expectPixels(harness->draw(*scene), c.probes);
    }
}

TEST_F(RendererTest, TransformsAndOpacityComposeDownTheTree) {
    auto parent = eng::Node::create();
    parent->setPosition(100, 60);
    parent->setScale(0.5f);
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    scene->addChild(parent);
    auto child = addSprite(*parent, solidTexture(40, 40, kWhite), {0, 0});
    child->setOpacity(128);
    // Half size around the parent's origin (90..110, 50..70), at a quarter of the opacity.
    expectPixels(harness->draw(*scene), {{90, 50, {64, 64, 64, 255}},
                                         {109, 69, {64, 64, 64, 255}},
                                         {89, 60, kBlack},
                                         {110, 60, kBlack},
                                         {100, 70, kBlack}});
}

TEST_F(RendererTest, AParentThatDoesNotCascadeLeavesItsChildrensOpacityAlone) {
    // An invisible hit area (opacity 0) with a badge on it: the badge is drawn at its own opacity.
    auto hitArea = addSprite(*scene, solidTexture(40, 40, kRed), {60, 60});
    hitArea->setOpacity(0);
    addSprite(*hitArea, solidTexture(10, 10, kWhite), {20, 20});
    auto halfPanel = addSprite(*scene, solidTexture(40, 40, kRed), {140, 60});
    halfPanel->setOpacity(128);
    addSprite(*halfPanel, solidTexture(10, 10, kWhite), {20, 20});
    expectPixels(
        harness->draw(*scene),
        {{60, 60, kWhite}, {45, 45, kBlack}, {140, 60, kWhite}, {125, 45, {128, 0, 0, 255}}});
}

TEST_F(RendererTest, DrawingOrderFollowsLocalZAndVisibility) {
    // Added first but with a higher local z: drawn after its later sibling.
    auto front = addSprite(*scene, solidTexture(10, 10, kWhite), {40, 60});
    front->setLocalZOrder(1);
    auto under = addSprite(*scene, solidTexture(40, 40, kRed), {40, 60});
    auto underChild = addSprite(*under, solidTexture(20, 20, kBlue), {20, 20});
    underChild->setLocalZOrder(-1);
    auto over = addSprite(*scene, solidTexture(40, 40, kRed), {120, 60});
    addSprite(*over, solidTexture(20, 20, kBlue), {20, 20});
    auto hiddenParent = addSprite(*scene, solidTexture(10, 10, kGreen), {80, 20});
    addSprite(*hiddenParent, solidTexture(10, 10, kGreen), {20, 5});
    hiddenParent->setVisible(false);
    expectPixels(
        harness->draw(*scene),
        {{45, 65, kRed}, {40, 60, kWhite}, {125, 65, kBlue}, {80, 20, kBlack}, {95, 20, kBlack}});
}

TEST_F(RendererTest, GlobalZOverridesTreeOrder) {
    auto raised = addSprite(*scene, solidTexture(40, 40, kRed), {60, 60});
    raised->setGlobalZOrder(1);
    addSprite(*scene, solidTexture(40, 40, kBlue), {70, 60});
    // Deep in the tree and added last, yet below everything of global z 0.
    auto holder = eng::Node::create();
    scene->addChild(holder);
    auto sunk = addSprite(*holder, solidTexture(40, 40, kGreen), {100, 60});
    sunk->setGlobalZOrder(-1);
    expectPixels(harness->draw(*scene), {{75, 60, kRed}, {85, 60, kBlue}, {115, 60, kGreen}});
}

struct BatchCase {
    const char* name;
    std::vector<int> textureOfSprite;
    std::vector<float> globalZ;  // empty: all 0
    bool eraserBlendOnOdd;
    int expectedDrawCalls;
};

TEST_F(RendererTest, QuadsOfOneTextureAndStateShareADrawCall) {
    const std::vector<BatchCase> cases = {
        {"nothing", {}, {}, false, 0},
        {"one texture", {0, 0, 0, 0, 0, 0, 0, 0}, {}, false, 1},
        {"alternating textures", {0, 1, 0, 1, 0, 1, 0, 1}, {}, false, 8},
        {"alternating, grouped by global z",
         {0, 1, 0, 1, 0, 1, 0, 1},
         {0, 1, 0, 1, 0, 1, 0, 1},
         false,
         2},
        {"one texture, alternating blend", {0, 0, 0, 0}, {}, true, 4},
    };
    const std::shared_ptr<eng::Texture> textures[] = {solidTexture(8, 8, kRed),
                                                      solidTexture(8, 8, kBlue)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = eng::Scene::create();
        for (size_t i = 0; i < c.textureOfSprite.size(); ++i) {
            auto sprite = addSprite(*scene, textures[c.textureOfSprite[i]],
                                    {10.0f + 12 * static_cast<float>(i), 60});
            if (!c.globalZ.empty()) sprite->setGlobalZOrder(c.globalZ[i]);
            if (c.eraserBlendOnOdd && i % 2 == 1)
                sprite->setBlendFunc({eng::BlendFunc::kZero, eng::BlendFunc::kOneMinusSrcAlpha});
        }
        harness->draw(*scene);
        EXPECT_EQ(harness->renderer().lastFrameDrawCalls(), c.expectedDrawCalls);
    }
}

// Clips its children to its own content rectangle, as a scroll view does.
class ClipNode : public eng::Node {
  public:
    bool drawsOwnChildren() const override { return true; }
    void draw(eng::Renderer& renderer, const eng::Affine& toWorld, float opacity) override {
        eng::Size s = getContentSize();
        renderer.pushClip(toWorld.applyRect({0, 0, s.width, s.height}));
        renderer.drawChildren(*this, toWorld, opacity);
        renderer.popClip();
    }
};

TEST_F(RendererTest, ClipRectanglesClipAndNest) {
    auto outer = std::make_shared<ClipNode>();
    outer->setPosition(40, 30);
    outer->setContentSize({50, 40});  // 40..90 x 30..70
    scene->addChild(outer);
    auto inner = std::make_shared<ClipNode>();
    inner->setPosition(30, -10);
    inner->setContentSize({60, 30});  // 70..130 x 20..50: meets the outer one in 70..90 x 30..50
    outer->addChild(inner);
    auto wide = addSprite(*outer, solidTexture(160, 120, kWhite), {40, 30});
    // A raised global z must not take a picture out of its clip.
    wide->setGlobalZOrder(2);
    addSprite(*inner, solidTexture(160, 120, kBlue), {10, 30});
    // Outside any clip again.
    addSprite(*scene, solidTexture(10, 10, kGreen), {150, 110});
    expectPixels(harness->draw(*scene), {{40, 30, kWhite},
                                         {89, 69, kWhite},
                                         {39, 50, kBlack},
                                         {90, 50, kBlack},
                                         {60, 70, kBlack},
                                         {60, 29, kBlack},
                                         {70, 30, kWhite},  // the wide one is drawn last
                                         {95, 40, kBlack},
                                         {150, 110, kGreen}});
}

// A scroll view's list beside a loose sprite of the same picture: the clip belongs to the list
// alone, whatever order they are drawn in and however the renderer groups its draw calls.
TEST_F(RendererTest, SpritesUnderDifferentClipsAreNeverMerged) {
    struct Case {
        const char* name;
        bool looseFirst;
        bool secondClip;  // a second list, clipped elsewhere, of the same picture
    };
    const Case cases[] = {
        {"loose sprite after the list", false, false},
        {"loose sprite before the list", true, false},
        {"two lists with their own clips", false, true},
    };
    const auto picture = solidTexture(20, 20, kWhite);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = eng::Scene::create();
        auto addLoose = [&] { addSprite(*scene, picture, {130, 90}); };  // 120..140 x 80..100
        if (c.looseFirst) addLoose();
        auto list = std::make_shared<ClipNode>();
        list->setPosition(20, 20);
        list->setContentSize({40, 20});  // 20..60 x 20..40
        scene->addChild(list);
        for (float x : {10.0f, 30.0f, 50.0f})
            addSprite(*list, picture, {x, 10});  // 20..80 x 20..40
        if (c.secondClip) {
            auto other = std::make_shared<ClipNode>();
            other->setPosition(20, 60);
            other->setContentSize({20, 20});  // 20..40 x 60..80
            scene->addChild(other);
            addSprite(*other, picture, {20, 10});  // 30..50 x 60..80
        }
        if (!c.looseFirst) addLoose();
        std::vector<Probe> probes = {{25, 30, kWhite}, {59, 30, kWhite},  {60, 30, kBlack},
                                     {75, 30, kBlack}, {120, 80, kWhite}, {139, 99, kWhite},
                                     {130, 90, kWhite}};
        if (c.secondClip) {
            probes.insert(probes.end(),
                          {{35, 70, kWhite}, {39, 79, kWhite}, {40, 70, kBlack}, {45, 70, kBlack}});
        }
        expectPixels(harness->draw(*scene), probes);
    }
}

// Render textures are drawn upside down (their first row is the top): a clip inside one must
// still cut at the same height as on screen.
TEST_F(RendererTest, AClipInsideARenderTextureCutsAtTheSameHeight) {
    auto target = eng::RenderTexture::create(100, 80);
    target->clear({0, 0, 0, 1});
    auto holder = eng::Node::create();
    auto window = std::make_shared<ClipNode>();
    window->setPosition(10, 50);
    window->setContentSize({30, 20});  // 10..40 x 50..70: near the top, far from the middle
    holder->addChild(window);
    addSprite(*window, solidTexture(100, 80, kRed), {40, 30});  // covers the whole texture
    target->draw(*holder);

    auto t = target->getTexture();
    auto picture = render_test::textureRows(t->pixelsWide(), t->pixelsHigh(), target->readPixels());
    expectPixels(picture, {{10, 50, kRed},
                           {39, 69, kRed},
                           {25, 60, kRed},
                           {25, 49, kBlack},
                           {25, 70, kBlack},
                           {9, 60, kBlack},
                           {40, 60, kBlack},
                           {25, 15, kBlack}});  // where an unflipped box would fall
}

// Two triangles of a mesh over (20..60, 20..60), and one with an index past its vertices.
class MeshNode : public eng::Node {
  public:
    bool badIndex = false;
    void draw(eng::Renderer& renderer, const eng::Affine& toWorld, float opacity) override {
        eng::MeshVertex v[4];
        const Vec2 corners[4] = {{20, 20}, {60, 20}, {20, 60}, {60, 60}};
        for (int i = 0; i < 4; ++i) {
            v[i] = {toWorld.apply(corners[i]), {0.5f, 0.5f}, {0, opacity, 0, opacity}};
        }
        const unsigned short good[6] = {0, 1, 2, 2, 1, 3};
        const unsigned short bad[6] = {0, 1, 2, 2, 1, 4};
        renderer.submitMesh(nullptr, v, 4, badIndex ? bad : good, 6, {}, {});
    }
};

TEST_F(RendererTest, MeshesDrawTheirTrianglesAndRefuseStrayIndices) {
    auto mesh = std::make_shared<MeshNode>();
    scene->addChild(mesh);
    expectPixels(harness->draw(*scene), {{20, 20, kGreen}, {59, 59, kGreen}, {60, 40, kBlack}});
    mesh->badIndex = true;
    expectPixels(harness->draw(*scene), {{40, 40, kBlack}});
    EXPECT_EQ(harness->renderer().lastFrameDrawCalls(), 0);
}

}  // namespace
