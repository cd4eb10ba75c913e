// The desktop window path. It needs a display (CI runs it under xvfb-run); without one it skips.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/SdlGLSurface.h"
#include "render/support/RenderHarness.h"

namespace {

constexpr eng::Color4B kGreen{0, 255, 0, 255};
constexpr eng::Color4B kBlack{0, 0, 0, 255};

// A 120x160 window with a renderer that follows the window's framebuffer, showing a scene with a
// green square in the middle of a red frame.
class WindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 120, kHeight = 160;

    void SetUp() override {
        if (!render_test::hasDisplay()) GTEST_SKIP() << "no display";
        std::string why;
        surface = render_test::openWindow(kWidth, kHeight, &why);
        ASSERT_TRUE(surface) << why;
        renderer = eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), &why);
        ASSERT_TRUE(renderer) << why;
        renderer->setClearColor({1, 0, 0, 1});
        surface->setFramebufferListener([this](unsigned fbo) {
            renderer->setScreenFramebuffer(fbo);
            targets.push_back(fbo);
        });

        director = eng::Director::getInstance();
        director->reset();
        director->setOpenGLView(surface);
        director->setFrameDrawer(renderer.get());
        scene = eng::Scene::create();
        auto sprite = eng::Sprite::createWithTexture(render_test::solidTexture(20, 20, kGreen));
        sprite->setPosition(kWidth / 2, kHeight / 2);
        scene->addChild(sprite);
        director->runWithScene(scene);
    }
    void TearDown() override {
        if (!director) return;
        director->reset();
        director->setFrameDrawer(nullptr);
        director->setOpenGLView(nullptr);
    }

    // Resizes the window and lets the surface see it. GL resizes the window's buffers when a
    // frame is shown, so one is.
    void resize(int w, int h) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
        surface->pumpEvents();
        director->tick(1.0 / 60);
        surface->swap();
    }
    // What the window shows after one frame, at its drawable size.
    render_test::Pixels shownFrame() {
        director->tick(1.0 / 60);
        surface->composeIntoWindow();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
        return render_test::textureRows(w, h, surface->readWindowPixels());
    }

    std::shared_ptr<eng::SdlGLSurface> surface;
    std::unique_ptr<eng::GLRenderer> renderer;
    eng::Director* director = nullptr;
    std::shared_ptr<eng::Scene> scene;
    std::vector<unsigned> targets;
};

// A clock that only moves when the loop waits, or when a frame says it took long.
struct VirtualClock {
    double time = 100;
    eng::FrameClock clock() {
        return {[this] { return time; }, [this](double until) { time = std::max(time, until); }};
    }
};

TEST_F(WindowTest, FramesArePacedAtTheIntervalAStallIsCutShortAndEveryFrameIsShown) {
    VirtualClock clock;
    std::vector<double> steps;
    scene->schedule(
        [&](float dt) {
            steps.push_back(dt);
            if (steps.size() == 3) clock.time += 0.5;  // this frame took half a second
            if (steps.size() == 6) director->end();
        },
        "count");
    eng::FrameLoop loop(*surface, *director, clock.clock());
    loop.run();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(steps.size(), 6u);
    const double frame = director->getAnimationInterval();
    // The first frame has no time before it; after the stall the loop paces from then on.
    const double expected[] = {0, frame, frame, eng::FrameLoop::kMaxFrameTime, frame, frame};
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4) << i;
    EXPECT_EQ(surface->framesShown(), 6);
}

TEST_F(WindowTest, DrawsStraightIntoTheWindowUntilItIsScaledThenKeepsTheAspectWithBars) {
    // Pixel for pixel: the renderer draws into the window's own framebuffer, no copy.
    EXPECT_EQ(surface->framebuffer(), 0u);
    auto shown = shownFrame();
    ASSERT_EQ(shown.width, kWidth);
    EXPECT_TRUE(render_test::near(shown.at(60, 80), kGreen))
        << render_test::describe(shown.at(60, 80));
    EXPECT_TRUE(render_test::near(shown.at(5, 5), {255, 0, 0, 255}));

    struct Placement {
        int x, y, width, height;
        float scale;
    };
    const struct {
        int w, h;
        Placement placement;
    } cases[] = {
        {320, 160, {100, 0, 120, 160, 1}},  // wide: bars left and right
        {240, 640, {0, 160, 240, 320, 2}},  // tall: bars above and below
        {180, 180, {22, 0, 135, 180, 1.125f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        resize(c.w, c.h);
        auto p = surface->placement();
        EXPECT_EQ(p.x, c.placement.x);
        EXPECT_EQ(p.y, c.placement.y);
        EXPECT_EQ(p.width, c.placement.width);
        EXPECT_EQ(p.height, c.placement.height);
        EXPECT_FLOAT_EQ(p.scale, c.placement.scale);
        EXPECT_NE(surface->framebuffer(), 0u);
        shown = shownFrame();
        ASSERT_EQ(shown.width, c.w);
        ASSERT_EQ(shown.height, c.h);
        int cx = p.x + p.width / 2, cy = p.y + p.height / 2;
        EXPECT_TRUE(render_test::near(shown.at(cx, cy), kGreen, 8))
            << render_test::describe(shown.at(cx, cy));
        EXPECT_TRUE(render_test::near(shown.at(p.x + 2, p.y + 2), {255, 0, 0, 255}, 8));
        // The bars are black, the picture ends where the placement says.
        if (p.x > 0) {
            EXPECT_TRUE(render_test::near(shown.at(p.x - 1, cy), kBlack));
            EXPECT_TRUE(render_test::near(shown.at(p.x + p.width, cy), kBlack));
        }
        if (p.y > 0) {
            EXPECT_TRUE(render_test::near(shown.at(cx, p.y - 1), kBlack));
            EXPECT_TRUE(render_test::near(shown.at(cx, p.y + p.height), kBlack));
        }
        // The game still sees its own size.
        EXPECT_EQ(director->getVisibleSize().width, kWidth);
    }
    resize(kWidth, kHeight);
    EXPECT_EQ(surface->framebuffer(), 0u);
    // A copy asked for (a screenshot in a window): the frame can still be read once shown.
    surface->setKeepsFrameCopy(true);
    EXPECT_NE(surface->framebuffer(), 0u);
    director->tick(1.0 / 60);
    surface->swap();
    auto kept = render_test::textureRows(kWidth, kHeight, surface->readPixels());
    EXPECT_TRUE(render_test::near(kept.at(60, 80), kGreen))
        << render_test::describe(kept.at(60, 80));
    // The renderer heard each change of target: to the copy, back to the window, to the copy.
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_NE(targets[0], 0u);
    EXPECT_EQ(targets[1], 0u);
    EXPECT_EQ(targets[2], targets[0]);
}

TEST_F(WindowTest, TheMouseIsMappedThroughTheBarsToThePicture) {
    std::vector<std::string> seen;
    auto listener = eng::EventListenerTouchAllAtOnce::create();
    auto record = [&](const char* phase) {
        return [&seen, phase](const std::vector<eng::Touch*>& touches) {
            for (auto* t : touches)
                seen.push_back(std::string(phase) + " " +
                               std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                               std::to_string(static_cast<int>(t->getLocation().y)));
        };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, scene.get());
    auto button = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };

    resize(240, 640);                       // twice the size, 160 high bars above and below
    button(SDL_MOUSEBUTTONDOWN, 120, 100);  // on the top bar: no touch
    button(SDL_MOUSEBUTTONUP, 120, 100);
    button(SDL_MOUSEBUTTONDOWN, 20, 200);  // window y 200 is 40 into the picture
    motion(240, 620);                      // off the picture: held at its corner
    button(SDL_MOUSEBUTTONUP, 120, 320);
    surface->pumpEvents();
    director->tick(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10,140", "moved 120,0", "ended 60,80"}));
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreenAndThePictureKeepsItsAspect) {
    auto keyDown = [](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        bool fullscreen;
    } presses[] = {
        {SDLK_RETURN, 0, false},  // Enter alone is not a toggle
        {SDLK_F11, 0, true},     {SDLK_RETURN, KMOD_LALT, false}, {SDLK_KP_ENTER, KMOD_RALT, true},
        {SDLK_F11, 0, false},
    };
    for (const auto& p : presses) {
        keyDown(p.key, p.mod);
        surface->pumpEvents();
        EXPECT_EQ(surface->isFullscreen(), p.fullscreen) << SDL_GetKeyName(p.key) << " " << p.mod;
        auto placed = surface->placement();
        EXPECT_NEAR(float(placed.width) / float(placed.height), float(kWidth) / kHeight, 0.01f);
    }
}

TEST_F(WindowTest, TheIconComesFromAPicture) {
    EXPECT_TRUE(surface->setIcon(std::string(PANCAKE_RESOURCES) + "/screen3_cake.png"));
    EXPECT_FALSE(surface->setIcon(std::string(PANCAKE_RESOURCES) + "/no-such-picture.png"));
}

}  // namespace
