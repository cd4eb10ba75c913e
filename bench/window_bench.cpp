// Frame cost of showing frames in a window (needs a display; under xvfb-run on CI machines):
// the same scene drawn straight into the window's framebuffer, drawn offscreen and copied in
// (what a screenshot-keeping window does), and copied scaled into a larger letterboxed window.
//
//   window_bench [--frames N] [--rounds R]   N frames per round, R rounds of each way
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "engine/Director.h"
#include "engine/ProcessMemory.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr int kSprites = 60;

// Colours are stored multiplied by alpha, so no channel exceeds it. With w = 96 and alpha 200, x =
// 95 gives 95 * 255 / 96 = 252, then 252 * 200 / 255 = 197.
std::shared_ptr<eng::Texture> gradient(int w, int h, unsigned char alpha) {
    auto texture = eng::Texture::createEmpty(w, h);
    auto& px = texture->mutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / w * alpha / 255);
            p[1] = static_cast<unsigned char>(y * 255 / h * alpha / 255);
            p[2] = static_cast<unsigned char>(128 * alpha / 255);
            p[3] = alpha;
        }
    // The pixels were written through a plain reference, which tells the texture nothing by
    // itself.
    texture->markDirty();
    return texture;
}

struct Way {
    const char* name;
    bool keepsCopy;
    int windowWidth, windowHeight;
};

// The first entry must stay the direct one, since main divides every median by that of perWay[0].
// The third differs from it only in window size.
const Way kWays[] = {
    {"direct into the window", false, kWidth, kHeight},
    {"offscreen + copy", true, kWidth, kHeight},
    {"offscreen + scaled copy (1280x1024)", false, 1280, 1024},
};

// Takes a copy, so the caller's samples keep their order. An even count yields the upper middle
// value: 900 samples give v[450]. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    int frames = 300, rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    auto window = BenchWindow::open("window_bench", eng::Size(kWidth, kHeight));
    if (!window) return 1;
    auto& surface = window.surface;
    SDL_GL_SetSwapInterval(0);  // measure the work, not the display's refresh
    auto* director = eng::Director::getInstance();

    // A full-screen background and sprites over it, about what a scene of the game draws.
    auto scene = eng::Scene::create();
    auto background = eng::Sprite::createWithTexture(gradient(kWidth, kHeight, 255));
    background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(background);
    auto piece = gradient(96, 96, 200);
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = eng::Sprite::createWithTexture(piece);
        sprite->setPosition(static_cast<float>(40 + (i * 97) % (kWidth - 80)),
                            static_cast<float>(40 + (i * 53) % (kHeight - 80)));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);

    std::printf("window_bench: %dx%d frame, %d sprites, %d frames x %d rounds per way\n", kWidth,
                kHeight, kSprites + 1, frames, rounds);
    std::vector<std::vector<double>> perWay(std::size(kWays));
    for (int round = 0; round < rounds; ++round) {
        for (size_t w = 0; w < std::size(kWays); ++w) {
            const Way& way = kWays[w];
            SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), way.windowWidth, way.windowHeight);
            surface->setKeepsFrameCopy(way.keepsCopy);
            // Settle: the window's buffers follow its size once a frame is shown.
            for (int i = 0; i < 10; ++i) {
                surface->pumpEvents();
                director->tick(1.0 / 60);
                surface->swap();
            }
            glFinish();
            for (int i = 0; i < frames; ++i) {
                auto start = std::chrono::steady_clock::now();
                surface->pumpEvents();
                director->tick(1.0 / 60);
                surface->swap();
                glFinish();
                perWay[w].push_back(std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
            }
        }
    }
    double directMedian = median(perWay[0]);
    for (size_t w = 0; w < std::size(kWays); ++w) {
        auto& t = perWay[w];
        std::printf("  %-38s min %6.2f ms  median %6.2f ms  (%.2fx direct)\n", kWays[w].name,
                    *std::min_element(t.begin(), t.end()), median(t), median(t) / directMedian);
    }
    director->reset();
    director->setFrameDrawer(nullptr);
    director->setOpenGLView(nullptr);
    return 0;
}
