// A picture read from a file whose pixels are all one colour (a pop-up's dim) is held in GL as a
// small block of that colour: drawn, it must put on screen exactly what the whole picture does,
// and the texture cache then counts it at its small GL size.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;

constexpr int kW = 300, kH = 400;  // too large for an atlas page
constexpr size_t kBlockBytes = eng::Texture::kBlockSide * eng::Texture::kBlockSide * 4;

struct Picture {
    const char* file;
    Color4B colour;
    bool oddLastPixel;  // the bottom-right pixel white: not one colour
};

const Picture kPictures[] = {
    {"dim.png", {0, 0, 0, 255}, false},
    {"veil.png", {40, 120, 200, 128}, false},
    {"almost.png", {0, 0, 0, 255}, true},
};

std::vector<unsigned char> pixelsOf(const Picture& p) {
    std::vector<unsigned char> px;
    for (int i = 0; i < kW * kH; ++i)
        px.insert(px.end(), {p.colour.r, p.colour.g, p.colour.b, p.colour.a});
    if (p.oddLastPixel) std::fill(px.end() - 4, px.end(), 255);
    return px;
}

// How a picture is shown; each is drawn over an atlas-packed neighbour and a green floor.
struct Placement {
    const char* name;
    std::function<void(eng::Sprite&)> place;
    bool throughRenderTexture = false;
};

const Placement kPlacements[] = {
    {"stretched over the screen, dimming it",
     [](eng::Sprite& s) {
         s.setScaleX(170.0f / kW);
         s.setScaleY(130.0f / kH);
         s.setPosition(80, 60);
         s.setOpacity(150);
     }},
    {"a corner of it under a scale and a turn",
     [](eng::Sprite& s) {
         s.setTextureRect({kW - 10, kH - 10, 10, 10});
         s.setScale(7.3f);
         s.setRotation(20);
         s.setPosition(83.5f, 58.25f);
     }},
    {"drawn into a render texture",
     [](eng::Sprite& s) {
         s.setTextureRect({0, 0, 120, 90});
         s.setScale(1.1f);
         s.setPosition(80, 60);
         s.setOpacity(200);
     },
     true},
};

class OneColourPictureTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        pictures = std::make_unique<render_test::PictureFolder>("one-colour");
        for (const Picture& p : kPictures)
            ASSERT_TRUE(pictures->write(p.file, kW, kH, pixelsOf(p)));
        ASSERT_TRUE(pictures->writeSolid("red.png", 8, 8, {255, 0, 0, 255}));
    }
    void TearDown() override {
        pictures.reset();
        eng::TextureCache::instance().setUnusedBudget(eng::TextureCache::kDefaultUnusedBudget);
        RenderTest::TearDown();
    }

    // The frame of `picture` placed as `how`, over a floor and a picture packed in an atlas page.
    render_test::Pixels drawPlaced(const std::shared_ptr<eng::Texture>& picture,
                                   const Placement& how) {
        scene = eng::Scene::create();
        auto floor =
            eng::Sprite::createWithTexture(render_test::solidTexture(160, 120, {0, 160, 0, 255}));
        floor->setPosition(80, 60);
        scene->addChild(floor);
        auto neighbour = eng::Sprite::create("red.png");
        neighbour->setScale(6);
        neighbour->setPosition(70, 50);
        scene->addChild(neighbour);
        auto sprite = eng::Sprite::createWithTexture(picture);
        how.place(*sprite);
        if (!how.throughRenderTexture) {
            scene->addChild(sprite);
            return harness->draw(*scene);
        }
        auto target = eng::RenderTexture::create(160, 120);
        target->clear({0, 0, 0, 0});
        target->draw(*sprite);
        auto shown = eng::Sprite::createWithTexture(target->getTexture());
        shown->setPosition(80, 60);
        scene->addChild(shown);
        return harness->draw(*scene);
    }

    std::unique_ptr<render_test::PictureFolder> pictures;
};

TEST_F(OneColourPictureTest, IsHeldAsASmallBlockThatDrawsTheSamePixelsAsTheWholePicture) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.file);
        eng::Image image;
        ASSERT_TRUE(image.initWithFile(pictures->path() + "/" + p.file));
        auto whole = eng::Texture::create(std::move(image));  // made from pixels: held whole
        auto fromFile = eng::TextureCache::instance().addImage(p.file);
        ASSERT_TRUE(fromFile);
        for (const Placement& how : kPlacements) {
            SCOPED_TRACE(how.name);
            auto expected = drawPlaced(whole, how);
            size_t before = harness->renderer().textureBytes();
            auto frame = drawPlaced(fromFile, how);
            EXPECT_EQ(frame.rgba, expected.rgba) << "the block shows other pixels";
            if (&how == &kPlacements[0]) {
                size_t held = harness->renderer().textureBytes() - before;
                EXPECT_EQ(held, p.oddLastPixel ? static_cast<size_t>(kW) * kH * 4 : kBlockBytes);
            }
        }
        EXPECT_EQ(fromFile->isHeldAsBlock(), !p.oddLastPixel);
        EXPECT_EQ(fromFile->getContentSize().width, kW);
        EXPECT_EQ(fromFile->pixels(), whole->pixels()) << "read back, it is the whole picture";
    }
}

// Unused, a dim too large for the kept pictures' per-picture share stays once GL holds it as a
// block, and coming back it is not read again; a picture of the same size that is not one
// colour goes as before.
TEST_F(OneColourPictureTest, TheCacheKeepsItUnusedAtItsGLSize) {
    auto& cache = eng::TextureCache::instance();
    cache.setUnusedBudget(static_cast<size_t>(kW) * kH * 4);  // a sixth of it per picture
    // Each shown on a screen of its own: the one above would hide the other, which then never
    // goes up to GL.
    for (const char* file : {"dim.png", "almost.png"}) {
        auto sprite = eng::Sprite::create(file);
        ASSERT_TRUE(sprite);
        scene->addChild(sprite);
        harness->draw(*scene);
        scene = eng::Scene::create();
    }
    harness->draw(*scene);
    cache.removeUnusedTextures();
    long loads = cache.fileLoads();
    EXPECT_TRUE(eng::Sprite::create("dim.png"));
    EXPECT_EQ(cache.fileLoads(), loads) << "the dim was read again";
    EXPECT_TRUE(eng::Sprite::create("almost.png"));
    EXPECT_EQ(cache.fileLoads(), loads + 1);
}

}  // namespace
