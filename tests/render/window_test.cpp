// The desktop window path. It needs a display (CI runs it under xvfb-run); without one it skips.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/SdlGLSurface.h"
#include "render/support/RenderHarness.h"

namespace {

TEST(WindowSurface, RunsFramesInRealTimeAndShowsThem) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    eng::SdlGLSurface::Options options;
    options.size = eng::Size(120, 160);
    std::string why;
    auto surface = eng::SdlGLSurface::create(options, &why);
    ASSERT_TRUE(surface) << why;
    EXPECT_FALSE(surface->isHeadless());
    EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "offscreen");
    auto renderer = eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), &why);
    ASSERT_TRUE(renderer) << why;

    auto* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(surface);
    director->setFrameDrawer(renderer.get());
    auto scene = eng::Scene::create();
    auto sprite =
        eng::Sprite::createWithTexture(render_test::solidTexture(20, 20, {0, 255, 0, 255}));
    sprite->setPosition(60, 80);
    scene->addChild(sprite);
    std::vector<float> steps;
    scene->schedule(
        [&](float dt) {
            steps.push_back(dt);
            if (steps.size() == 5) director->end();
        },
        "count");
    director->runWithScene(scene);

    eng::FrameLoop loop(*surface, *director);
    loop.run();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(steps.size(), 5u);
    for (float dt : steps) {
        EXPECT_GE(dt, 0.0f);
        EXPECT_LE(dt, eng::FrameLoop::kMaxFrameTime);
    }
    auto frame = render_test::textureRows(120, 160, surface->readPixels());
    EXPECT_TRUE(render_test::near(frame.at(60, 80), {0, 255, 0, 255}));

    director->reset();
    director->setFrameDrawer(nullptr);
    director->setOpenGLView(nullptr);
}

}  // namespace
