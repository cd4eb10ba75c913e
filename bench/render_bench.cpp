// Frame time of the GL renderer against SDL's own 2D renderer, drawing the same 300 sprites over
// 10 textures at 768x1024 headless, in two arrangements: textures interleaved in drawing order
// (no two neighbours share a texture) and grouped (30 neighbours share each one).
//
//   render_bench [--frames N] [--shots DIR]   N frames per round; DIR gets one frame of each
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr int kSprites = 300, kTextures = 10, kTextureSize = 64;

struct SpriteSpec {
    int texture;
    float x, y, scale, rotation;
    unsigned char opacity;
};

struct Arrangement {
    const char* name;
    int (*textureOf)(int sprite);
};

const Arrangement kArrangements[] = {
    {"interleaved", [](int i) { return i % kTextures; }},
    {"grouped", [](int i) { return i / (kSprites / kTextures); }},
};

// Soft-edged discs of ten colours, straight RGBA rows.
std::vector<unsigned char> discPixels(int index) {
    std::vector<unsigned char> px(kTextureSize * kTextureSize * 4);
    float c = (kTextureSize - 1) / 2.0f;
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            float d = std::hypot(x - c, y - c);
            float a = std::clamp(c - d, 0.0f, 1.0f);
            unsigned char* p = &px[(y * kTextureSize + x) * 4];
            p[0] = static_cast<unsigned char>(40 + 21 * index);
            p[1] = static_cast<unsigned char>(230 - 19 * index);
            p[2] = static_cast<unsigned char>(x * 4);
            p[3] = static_cast<unsigned char>(a * 255);
        }
    }
    return px;
}

std::vector<SpriteSpec> spriteSpecs(const Arrangement& arrangement) {
    std::vector<SpriteSpec> specs;
    unsigned seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < kSprites; ++i) {
        specs.push_back({arrangement.textureOf(i), next(0, kWidth), next(0, kHeight),
                         next(0.5f, 2.0f), next(0, 360),
                         static_cast<unsigned char>(next(128, 255))});
    }
    return specs;
}

double millisecondsPerFrame(int frames, const std::function<void()>& drawOneFrame) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) drawOneFrame();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

// The two sides take turns, and each keeps its best round, so that load from other programs on
// the machine touches both alike and a stall does not count.
constexpr int kRounds = 5;

std::pair<double, double> bestOfRounds(int framesPerRound, const std::function<void()>& ours,
                                       const std::function<void()>& theirs) {
    for (int i = 0; i < 10; ++i) ours(), theirs();
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        bestOurs = std::min(bestOurs, millisecondsPerFrame(framesPerRound, ours));
        bestTheirs = std::min(bestTheirs, millisecondsPerFrame(framesPerRound, theirs));
    }
    return {bestOurs, bestTheirs};
}

// ---- the engine's renderer ------------------------------------------------------------------

struct EngineSide {
    std::shared_ptr<eng::SdlGLSurface> surface;
    std::unique_ptr<eng::GLRenderer> renderer;
    std::vector<std::shared_ptr<eng::Texture>> textures;

    bool open(std::string* error) {
        eng::SdlGLSurface::Options options;
        options.headless = true;
        options.size = eng::Size(kWidth, kHeight);
        surface = eng::SdlGLSurface::create(options, error);
        if (!surface) return false;
        eng::Director::getInstance()->setOpenGLView(surface);
        renderer = eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), error);
        if (!renderer) return false;
        for (int t = 0; t < kTextures; ++t) {
            auto px = discPixels(t);
            auto texture = eng::Texture::createEmpty(kTextureSize, kTextureSize);
            auto& out = texture->mutablePixels();
            for (size_t i = 0; i < px.size(); i += 4) {
                for (int k = 0; k < 3; ++k)
                    out[i + k] = static_cast<unsigned char>(px[i + k] * px[i + 3] / 255);
                out[i + 3] = px[i + 3];
            }
            textures.push_back(texture);
        }
        return true;
    }

    std::shared_ptr<eng::Scene> scene(const std::vector<SpriteSpec>& specs) {
        auto s = eng::Scene::create();
        for (const auto& spec : specs) {
            auto sprite = eng::Sprite::createWithTexture(textures[spec.texture]);
            sprite->setPosition(spec.x, spec.y);
            sprite->setScale(spec.scale);
            sprite->setRotation(spec.rotation);
            sprite->setOpacity(spec.opacity);
            s->addChild(sprite);
        }
        return s;
    }

    void frame(eng::Scene& s) {
        surface->makeCurrent();
        renderer->drawFrame(&s);
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the frame
    }
};

// ---- SDL's renderer ---------------------------------------------------------------------------

struct SdlSide {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    std::string name;

    bool open(std::string* error) {
        // Filter like the engine does (SDL's default is nearest).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) {
            *error = SDL_GetError();
            return false;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        name = info.name;
        for (int t = 0; t < kTextures; ++t) {
            auto px = discPixels(t);
            SDL_Texture* texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  kTextureSize, kTextureSize);
            SDL_UpdateTexture(texture, nullptr, px.data(), kTextureSize * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            textures.push_back(texture);
        }
        return true;
    }

    ~SdlSide() {
        for (auto* t : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    void frame(const std::vector<SpriteSpec>& specs) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const auto& spec : specs) {
            float size = kTextureSize * spec.scale;
            // SDL's origin is the top-left corner; its angles also turn clockwise.
            SDL_FRect dst{spec.x - size / 2, kHeight - spec.y - size / 2, size, size};
            SDL_SetTextureAlphaMod(textures[spec.texture], spec.opacity);
            SDL_RenderCopyExF(renderer, textures[spec.texture], nullptr, &dst, spec.rotation,
                              nullptr, SDL_FLIP_NONE);
        }
        SDL_Rect one{0, 0, 1, 1};
        unsigned char px[4];
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);  // waits
    }

    bool save(const std::string& path) {
        std::vector<unsigned char> rgba(kWidth * kHeight * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kWidth * 4);
        return eng::Image::savePNG(path, kWidth, kHeight, rgba.data());
    }
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 100;  // per round
    std::string shots;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
    }
    std::string error;
    EngineSide engine;
    if (!engine.open(&error)) {
        std::fprintf(stderr, "render_bench: no GL surface: %s\n", error.c_str());
        return 1;
    }
    SdlSide sdl;
    if (!sdl.open(&error)) {
        std::fprintf(stderr, "render_bench: no SDL renderer: %s\n", error.c_str());
        return 1;
    }
    engine.surface->makeCurrent();
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("%d sprites over %d textures at %dx%d, best of %d rounds of %d frames; GL: %s\n",
                kSprites, kTextures, kWidth, kHeight, kRounds, frames, gl);
    std::printf("%-12s %14s %11s %22s %12s\n", "arrangement", "engine ms/frm", "draw calls",
                ("SDL_Renderer " + sdl.name + " ms/frm").c_str(), "SDL/engine");
    for (const auto& arrangement : kArrangements) {
        auto specs = spriteSpecs(arrangement);
        auto scene = engine.scene(specs);
        auto [ours, theirs] = bestOfRounds(
            frames, [&] { engine.frame(*scene); }, [&] { sdl.frame(specs); });
        int drawCalls = engine.renderer->lastFrameDrawCalls();
        std::printf("%-12s %14.3f %11d %22.3f %12.2f\n", arrangement.name, ours, drawCalls, theirs,
                    theirs / ours);
        if (!shots.empty()) {
            engine.surface->makeCurrent();
            engine.surface->saveScreenshot(shots + "/engine_" + arrangement.name + ".png");
            sdl.save(shots + "/sdl_" + arrangement.name + ".png");
        }
    }
    eng::Director::getInstance()->setOpenGLView(nullptr);
    return 0;
}
