// A phone destroys the GL context when the app is paused; the textures live on and the next
// surface and renderer must show them as they were.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/window/SdlGLSurface.h"
#include "engine/window/SurfaceRenderer.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;
using render_test::RenderHarness;

constexpr eng::Size kScreen{64, 32};
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class ContextLossTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        pictures = std::make_unique<render_test::PictureFolder>("context");
        ASSERT_TRUE(pictures->writeSolid("blue.png", 32, 32, {0, 0, 255, 255}));
    }
    void TearDown() override { pictures.reset(); }
    std::unique_ptr<render_test::PictureFolder> pictures;
};

// The left half shows a picture file, the right half a render texture: red, with a green square
// drawn into its lower-left quarter.
TEST_P(ContextLossTest, TexturesAndRenderTexturesShowTheSameInTheNextContext) {
    bool pausedFirst = GetParam();
    std::string why;
    auto first = RenderHarness::open(kScreen, &why);
    if (!first) GTEST_SKIP() << "no GL ES 2 context: " << why;

    auto marks = eng::RenderTexture::create(32, 32);
    marks->clear({1, 0, 0, 1});
    // 16 wide and centred on (8, 8), the square covers 0..16 both ways, the lower-left quarter of
    // the 32x32 texture.
    auto square = eng::Sprite::createWithTexture(render_test::solidTexture(16, 16, kGreen));
    square->setPosition(8, 8);
    marks->draw(*square);
    auto picture = eng::Sprite::create("blue.png");
    ASSERT_NE(picture, nullptr);
    auto scene = eng::Scene::create();
    picture->setPosition(16, 16);
    marks->setPosition(48, 16);
    scene->addChild(picture);
    scene->addChild(marks);

    // The render texture covers x 32..64 of the screen, so screen (36, 4) is its (4, 4), inside
    // the green square, and (56, 24) is its (24, 24), in the red.
    auto check = [&](const render_test::Pixels& frame, const char* when) {
        EXPECT_EQ(frame.at(16, 16), kBlue) << when << ": " << describe(frame.at(16, 16));
        EXPECT_EQ(frame.at(56, 24), kRed) << when << ": " << describe(frame.at(56, 24));
        EXPECT_EQ(frame.at(36, 4), kGreen) << when << ": " << describe(frame.at(36, 4));
    };
    check(first->draw(*scene), "before");
    EXPECT_EQ(picture->getTexture()->cpuBytes(), 0u) << "the file's pixels stay only in GL";
    // Unlike the picture, this texture has no file to be read from again, so its pixels must be
    // copied out of GL before the context goes.
    EXPECT_EQ(marks->getTexture()->cpuBytes(), 0u);

    if (pausedFirst) eng::Director::getInstance()->stopAnimation();  // the app pauses
    // The first harness is destroyed here while the sprites and textures stay alive, held by this
    // test and the scene.
    first.reset();
    auto second = RenderHarness::open(kScreen, &why);
    ASSERT_NE(second, nullptr) << why;
    eng::Director::getInstance()->startAnimation();
    check(second->draw(*scene), "after");
    render_test::Pixels held = render_test::textureRows(32, 32, marks->readPixels());
    EXPECT_EQ(held.at(20, 20), kRed) << describe(held.at(20, 20));
    EXPECT_EQ(held.at(4, 4), kGreen) << describe(held.at(4, 4));

    // Drawing goes on over what was kept (bites keep adding to the marks).
    auto blue = eng::Sprite::createWithTexture(render_test::solidTexture(8, 8, kBlue));
    // 8 wide around (28, 28) covers 24..32, clear of the green square, so (4, 4) must still hold
    // what was kept from the first context.
    blue->setPosition(28, 28);
    marks->draw(*blue);
    held = render_test::textureRows(32, 32, marks->readPixels());
    EXPECT_EQ(held.at(28, 28), kBlue) << describe(held.at(28, 28));
    EXPECT_EQ(held.at(4, 4), kGreen) << describe(held.at(4, 4));
    EXPECT_EQ(marks->getTexture()->cpuBytes(), 0u) << "the kept copy goes once GL has it again";
}

INSTANTIATE_TEST_SUITE_P(PauseOrTeardown, ContextLossTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "PausedFirst" : "RendererGoneWithoutPause";
});

// A phone's SDL comes back from a pause with a new context for the same window
// (SDL_RENDER_DEVICE_RESET): the surface makes its own framebuffer again and the game's frames
// get a new renderer, which shows the pictures and the render texture as they were.
class ContextResetTest : public ContextLossTest {};

TEST_P(ContextResetTest, TheSameSurfaceDrawsWithANewRendererInItsNewContext) {
    eng::SdlGLSurface::Options options;
    options.headless = true;
    options.size = kScreen;
    std::string why;
    auto surface = eng::SdlGLSurface::create(options, &why);
    if (!surface) GTEST_SKIP() << "no GL ES 2 context: " << why;
    auto screen = eng::SurfaceRenderer::create(surface, &why);
    ASSERT_NE(screen, nullptr) << why;
    auto* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(surface);
    director->setFrameDrawer(screen.get());

    auto marks = eng::RenderTexture::create(32, 32);
    marks->clear({1, 0, 0, 1});
    auto picture = eng::Sprite::create("blue.png");
    ASSERT_NE(picture, nullptr);
    auto scene = eng::Scene::create();
    picture->setPosition(16, 16);
    marks->setPosition(48, 16);
    scene->addChild(picture);
    scene->addChild(marks);
    auto frame = [&] {
        screen->drawFrame(scene.get());
        return render_test::Pixels{64, 32, surface->readPixels()};
    };
    auto check = [&](const render_test::Pixels& f, const char* when) {
        EXPECT_EQ(f.at(16, 16), kBlue) << when << ": " << describe(f.at(16, 16));
        EXPECT_EQ(f.at(56, 24), kRed) << when << ": " << describe(f.at(56, 24));
    };
    check(frame(), "before");

    director->stopAnimation();  // the app pauses; then SDL loses the context and makes another
    SDL_GLContext lost = SDL_GL_GetCurrentContext();
    SDL_GLContext fresh = SDL_GL_CreateContext(SDL_GL_GetCurrentWindow());
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    SDL_GL_DeleteContext(lost);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    surface->pumpEvents();
    director->startAnimation();

    EXPECT_EQ(screen->renderersMade(), 2);
    ASSERT_NE(screen->renderer(), nullptr);
    check(frame(), "after");
    director->reset();
    director->setFrameDrawer(nullptr);
    director->setOpenGLView(nullptr);
}

INSTANTIATE_TEST_SUITE_P(AfterAPause, ContextResetTest, ::testing::Values(true));

}  // namespace
