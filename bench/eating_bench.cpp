// Frame times of the eating stage, headless with GL, at 768x1024 and 1080x1920: the frame of the
// arrow tap (the eating pictures and the dish picture are made in it), a bite, the frame that
// opens the photo screen, the share tap and the frames after it, and a stirring grid whose picture
// does not change. Each is printed in milliseconds and as a ratio to the steady decoration frame
// measured in the same run, so runs on a loaded machine stay comparable. A frame is timed as the
// window's loop plays it; the wait of the virtual clock for the picture writer's worker after
// each frame is timed apart (the worker encodes and writes while the main thread goes on).
//
//   eating_bench [--size WxH] [--rounds N]   default 768x1024, 3 plays of the decoration scene
// (one size per run: a headless GL surface is opened once per process)
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/IntervalActions.h"
#include "engine/PictureWriter.h"
#include "engine/ProcessMemory.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/grid/NodeGrid.h"
#include "engine/grid/Waves3D.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

namespace {

struct Size {
    int w, h;
};

// Frames played by advance() are not waited for, so GL may still be drawing them: finish that
// first, or their cost lands on the frame measured.
double msOf(const std::function<void()>& work) {
    glFinish();
    auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

std::shared_ptr<eng::SdlGLSurface> view;
double writerWait = 0;  // the longest wait for the picture writer's worker

// A frame as the window's loop plays it: the tick, then the swap. A run on the virtual clock then
// waits for what the picture writer was given to land (GameSession::frame), so that its report
// comes in the next frame: that wait, on the worker's JPEG encoding and flushed write (2 ms to
// over a second on a busy disk), is no part of a player's frame and is timed apart.
double frameMs() {
    auto* director = eng::Director::getInstance();
    double ms = msOf([&] {
        director->tick(GameSession::kFrame);
        if (view && director->isAnimating()) view->swap();
    });
    auto start = std::chrono::steady_clock::now();
    eng::PictureWriter::instance().waitForWrites();
    std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - start;
    writerWait = std::max(writerWait, waited.count());
    return ms;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double minimum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

struct Figures {
    std::vector<double> steady, arrow, afterArrow, bite, photo, share, afterShare, stirring;
};

// The slowest of the next frames: work spread over the frames after a tap lands on them.
double worstOfNext(int frames) {
    double worst = 0;
    for (int i = 0; i < frames; ++i) worst = std::max(worst, frameMs());
    return worst;
}

// A tap: the slower of its two frames (a button acts on the release, a bite on the touch).
double tapFrame(eng::Vec2 at) {
    double worst = 0;
    for (auto phase : {eng::TouchPhase::Began, eng::TouchPhase::Ended}) {
        eng::Director::getInstance()->queueTouch(phase, 0, at);
        worst = std::max(worst, frameMs());
    }
    return worst;
}

bool playDecoration(GameSession& game, Figures& out) {
    const char* buttons[] = {"syrupButton", "candyButton", "fruitButton", "snacksButton",
                             "juiceButton"};
    game.gotoScreen("onDecoration");
    game.advance(1.6);
    for (int c = 1; c <= 5; ++c) {
        if (!game.tap(buttons[c - 1])) return false;
        game.advance(c == 1 ? 1.1 : 0.1);
        if (!game.tap("item" + std::to_string(c * 100 + 2))) return false;
        game.advance(1.2);
    }
    game.advance(6.0);  // the ribbons have fallen
    for (int i = 0; i < 30; ++i) out.steady.push_back(frameMs());
    eng::Vec2 arrow;
    if (!game.centreOf("nextButton", arrow)) return false;
    out.arrow.push_back(tapFrame(arrow));
    out.afterArrow.push_back(worstOfNext(6));
    game.advance(5.0);  // the tap-to-eat hint
    for (int i = 0; i < 10; ++i) {
        eng::Vec2 on = game.designPoint(300 + 12 * i, 300 + 9 * i);
        out.bite.push_back(tapFrame(on));
        game.advance(0.1);
    }
    eng::Vec2 glass = game.designPoint(665, 437);
    game.down(glass);
    game.advance(1.2);
    game.up();
    game.advance(2.0);
    eng::Vec2 camera;
    if (!game.centreOf("nextButton", camera)) return false;
    game.tap(camera);
    // The camera's pulse, then the photo screen is made in one frame: take the slowest.
    double worst = 0;
    game.advance(0.2);  // past the camera tap itself
    for (int i = 0; i < 30; ++i) worst = std::max(worst, frameMs());
    out.photo.push_back(worst);
    if (game.sceneName() != "LastScreen") return false;
    game.advance(1.0);  // the frame has spun in
    eng::Vec2 share;
    if (!game.centreOf("shareButton", share)) return false;
    out.share.push_back(tapFrame(share));
    out.afterShare.push_back(worstOfNext(6));
    game.advance(1.0);
    return true;
}

// A batter picture rolling in waves, as while stirring: the picture itself never changes.
void measureStirring(GameSession& game, Figures& out) {
    game.gotoScreen("onPancake_Level1");
    game.advance(1.0);
    auto* layer = eng::Director::getInstance()->getCurrentScene();
    if (!layer) return;
    auto grid = eng::NodeGrid::create();
    auto batter = eng::Sprite::create("screen1_bowl_mixed_ani_3.png");
    if (!grid || !batter) return;
    eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    grid->setPosition(screen.width * 0.3f, screen.height * 0.4f);
    grid->setScale(screen.width / 768);
    batter->setPosition(193, 194);
    grid->addChild(batter);
    layer->addChild(grid, 50);
    grid->runAction(eng::RepeatForever::create(eng::Waves3D::create(10, {20, 7}, 7, 7)));
    game.advance(0.5);
    for (int i = 0; i < 60; ++i) out.stirring.push_back(frameMs());
    grid->removeFromParent();
}

void print(const char* what, const std::vector<double>& v, double steady, bool worst) {
    double ms = worst ? *std::max_element(v.begin(), v.end()) : median(v);
    std::printf("  %-34s %7.2f ms  %5.2fx steady\n", what, ms, ms / steady);
}

}  // namespace

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    int rounds = 3;
    Size size{768, 1024};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--size") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &size.w, &size.h) != 2)
            return 2;
    }
    std::printf("eating_bench: %d rounds, wall time with glFinish\n", rounds);
    {
        eng::SdlGLSurface::Options options;
        options.headless = true;
        options.size = eng::Size(float(size.w), float(size.h));
        std::string why;
        auto surface = eng::SdlGLSurface::create(options, &why);
        if (!surface) {
            std::fprintf(stderr, "no GL surface: %s\n", why.c_str());
            return 1;
        }
        auto renderer =
            eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), &why);
        if (!renderer) {
            std::fprintf(stderr, "cannot draw: %s\n", why.c_str());
            return 1;
        }
        eng::Director::getInstance()->setFrameDrawer(renderer.get());
        Figures f;
        for (int r = 0; r < rounds; ++r) {
            GameOptions o;
            o.width = size.w;
            o.height = size.h;
            o.view = surface;
            view = surface;
            GameSession game(o);
            if (!game.start()) return 1;
            game.advance(0.5);
            if (!playDecoration(game, f)) {
                std::fprintf(stderr, "the decoration could not be played through\n");
                return 1;
            }
            measureStirring(game, f);
        }
        eng::Director::getInstance()->setFrameDrawer(nullptr);
        view.reset();
        double steady = median(f.steady);
        std::printf("%dx%d (steady decoration frame %.2f ms, min %.2f)\n", size.w, size.h, steady,
                    minimum(f.steady));
        print("arrow tap frame (worst)", f.arrow, steady, true);
        print("arrow tap frame (median)", f.arrow, steady, false);
        print("after the arrow, next 6 (worst)", f.afterArrow, steady, true);
        print("bite frame (median)", f.bite, steady, false);
        print("photo screen opening (worst)", f.photo, steady, true);
        print("share tap frame (worst)", f.share, steady, true);
        print("after the share, next 6 (worst)", f.afterShare, steady, true);
        print("stirring frame (median)", f.stirring, steady, false);
        std::printf("  %-34s %7.2f ms  (the writer's worker, not a frame)\n",
                    "longest wait for a picture write", writerWait);
    }
    return 0;
}
