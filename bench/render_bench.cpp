// Frame time of the GL renderer against SDL's own 2D renderer, drawing the same 300 sprites over
// 10 pictures (read from files, as the game's are) at 768x1024 headless, in two arrangements:
// pictures interleaved in drawing order (no two neighbours share one) and grouped (30 neighbours
// share each). The floors of the same run: a clear alone, one full-screen quad, and raw GL
// drawing the 300 quads with one texture in one call.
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
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ProcessMemory.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/QuadProgram.h"
#include "engine/window/SdlGLSurface.h"

namespace {

// The sizes are tied together: kTextures must divide kSprites, or the grouped arrangement would
// yield picture numbers past the last one. With 300 and 10, sprite 299 gets picture 299 / 30 = 9.
constexpr int kWidth = 768, kHeight = 1024;
constexpr int kSprites = 300, kTextures = 10, kTextureSize = 64;

// One sprite as every contender understands it: x and y are its centre with y growing upwards,
// rotation is in degrees clockwise, and opacity runs from 0 to 255. Each side converts from these
// conventions to its own.
struct SpriteSpec {
    int texture;
    float x, y, scale, rotation;
    unsigned char opacity;
};

struct Arrangement {
    const char* name;
    int (*textureOf)(int sprite);
};

// The order matters: main() takes entry 0 as interleaved and entry 1 as grouped. Sprites 0, 1, 2
// get pictures 0, 1, 2 in the first and picture 0 three times in the second.
const Arrangement kArrangements[] = {
    {"interleaved", [](int i) { return i % kTextures; }},
    {"grouped", [](int i) { return i / (kSprites / kTextures); }},
};

// Soft-edged discs of ten colours, straight RGBA rows.
std::vector<unsigned char> discPixels(int index) {
    // The colour formulas stay within a byte for pictures 0 to 9: picture 9 has red 40 + 189 = 229
    // and green 230 - 171 = 59. A twelfth picture would wrap red round, as 40 + 231 = 271.
    std::vector<unsigned char> px(kTextureSize * kTextureSize * 4);
    float c = (kTextureSize - 1) / 2.0f;
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            float d = std::hypot(x - c, y - c);
            // Alpha falls from 1 to 0 over the last pixel of the radius. The centre c is 31.5, so
            // a pixel 31 away gets 0.5, stored as 127, and the corners, about 44.5 away, get 0.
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

// The generator starts from a fixed seed and picking the picture draws no number from it, so both
// arrangements have the same places, sizes, turns and opacities and differ only in their pictures.
// The contenders and repeated runs therefore draw the same work.
std::vector<SpriteSpec> spriteSpecs(const Arrangement& arrangement) {
    std::vector<SpriteSpec> specs;
    unsigned seed = 12345;
    auto next = [&seed](float lo, float hi) {
        // The unsigned multiplication wraps by definition, which the generator relies on. Sixteen
        // of the higher bits are used, since the lowest bits of such a sequence repeat quickly;
        // both lo and hi can come out.
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < kSprites; ++i) {
        // Braced initialisers are evaluated left to right, so the five next() calls always happen
        // in this order. Reordering the fields of SpriteSpec would change the whole layout.
        specs.push_back({arrangement.textureOf(i), next(0, kWidth), next(0, kHeight),
                         next(0.5f, 2.0f), next(0, 360),
                         static_cast<unsigned char>(next(128, 255))});
    }
    return specs;
}

// Measures only what drawOneFrame waits for: GL and SDL may queue work and return early, so each
// side's frame() ends by reading back a pixel. The count must be above zero, which main() ensures.
double millisecondsPerFrame(int frames, const std::function<void()>& drawOneFrame) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) drawOneFrame();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

// Every contender draws a round in turn and keeps its best round, so that load from other
// programs on the machine touches all alike and a stall does not count.
constexpr int kRounds = 5;

std::vector<double> bestOfRounds(int framesPerRound,
                                 const std::vector<std::function<void()>>& contenders) {
    // Ten untimed frames each, so that costs of the first draws, such as picture uploads, stay out
    // of the rounds.
    for (int i = 0; i < 10; ++i)
        for (const auto& draw : contenders) draw();
    // The results keep the order of the contenders, and main() reads them by index. The huge start
    // value gives way to the first measured round.
    std::vector<double> best(contenders.size(), 1e9);
    for (int r = 0; r < kRounds; ++r) {
        for (size_t c = 0; c < contenders.size(); ++c)
            best[c] = std::min(best[c], millisecondsPerFrame(framesPerRound, contenders[c]));
    }
    return best;
}

// ---- the engine's renderer ------------------------------------------------------------------

struct EngineSide {
    // Members are destroyed from last to first, after the destructor's body: the textures and the
    // renderer go while the surface still exists. Moving surface below them would reverse that.
    std::shared_ptr<eng::SdlGLSurface> surface;
    std::unique_ptr<eng::GLRenderer> renderer;
    std::vector<std::shared_ptr<eng::Texture>> textures;
    std::string folder;

    ~EngineSide() {
        eng::TextureCache::instance().removeAll();
        // An empty name means open() failed before choosing a folder, so there is nothing to
        // remove. Otherwise the whole folder goes, including files left there by an earlier run.
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    bool open(std::string* error) {
        eng::SdlGLSurface::Options options;
        options.headless = true;
        options.size = eng::Size(kWidth, kHeight);
        surface = eng::SdlGLSurface::create(options, error);
        if (!surface) return false;
        eng::Director::getInstance()->setOpenGLView(surface);
        renderer = eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), error);
        if (!renderer) return false;
        // The pictures go through files and the texture cache, as the game's pictures do.
        folder = (std::filesystem::temp_directory_path() / "render_bench").string();
        std::filesystem::create_directories(folder);
        // Must come before the loop, because addImage() is given only the bare file name while
        // savePNG() gets the full path.
        eng::FileUtils::instance().setResourceDir(folder);
        for (int t = 0; t < kTextures; ++t) {
            std::string name = "disc" + std::to_string(t) + ".png";
            eng::Image::savePNG(folder + "/" + name, kTextureSize, kTextureSize,
                                discPixels(t).data());
            textures.push_back(eng::TextureCache::instance().addImage(name));
        }
        return true;
    }

    // Needs the textures loaded by open(). Sprites are added in the order of the specs, which is
    // what carries an arrangement over into the scene.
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
        // The contenders take turns, and SDL's renderer may have left a context of its own
        // current; GL calls would then go to that one.
        surface->makeCurrent();
        renderer->drawFrame(&s);
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // waits for the frame
    }

    // A scene of one opaque picture over the whole screen.
    std::shared_ptr<eng::Scene> fullScreenQuad() {
        auto s = eng::Scene::create();
        auto texture = eng::Texture::createEmpty(kWidth, kHeight);
        std::fill(texture->mutablePixels().begin(), texture->mutablePixels().end(), 200);
        auto sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        s->addChild(sprite);
        return s;
    }
};

// ---- raw GL: the same quads, one texture, one call, nothing else ---------------------------

struct RawSide {
    std::unique_ptr<eng::QuadProgram> program;
    GLuint texture = 0, vertices = 0, indices = 0;
    struct Vertex {
        float x, y, u, v;
        unsigned char r, g, b, a;
    };
    // Kept between frames so that its memory is reused: clear() leaves the capacity, and after the
    // first frame the 1200 vertices, 20 bytes each, need no new allocation.
    std::vector<Vertex> quads;

    // Needs the surface's context to be current, as does frame(); neither makes it so, and main()
    // does it before each call or run of calls.
    bool open(std::string* error) {
        program = eng::QuadProgram::create(error);
        if (!program) return false;
        auto px = discPixels(0);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Only one level of the picture is uploaded. GL's default minifying filter expects
        // mipmaps, and without this setting the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        std::vector<unsigned short> index;
        // Two triangles per quad share the edge between corners 1 and 2: quad 1 gives 4, 5, 6 and
        // 6, 5, 7. The indices never change, so they are uploaded once. Sixteen bits suffice up to
        // 16384 quads; here the highest index is 1199.
        for (int i = 0; i < kSprites; ++i)
            for (int k : {0, 1, 2, 2, 1, 3})
                index.push_back(static_cast<unsigned short>(i * 4 + k));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * 2),
                     index.data(), GL_STATIC_DRAW);
        return true;
    }

    // The corners are computed every frame, as a renderer does from the nodes.
    void frame(const std::vector<SpriteSpec>& specs) {
        quads.clear();
        for (const auto& spec : specs) {
            float half = kTextureSize * spec.scale / 2;
            // The angle is negated because the formula below turns anticlockwise with y upwards,
            // while the specs turn clockwise. At 90 degrees c is 0 and s is -1, so a point to the
            // right of the centre moves to straight below it.
            float a = -spec.rotation * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
            // Each row is the corner's side in x and y, then its u and v. The v axis runs against
            // y: the picture's first row, v = 0, belongs at the top.
            const float corner[4][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, 1, 1, 0}};
            for (const auto& k : corner) {
                float dx = k[0] * half, dy = k[1] * half;
                // The blend mode set below adds the source colour without scaling it by alpha, so
                // the opacity goes into red, green and blue as well as alpha.
                quads.push_back({spec.x + dx * c - dy * s, spec.y + dx * s + dy * c, k[2], k[3],
                                 spec.opacity, spec.opacity, spec.opacity, spec.opacity});
            }
        }
        // The engine's renderer draws in the same context between these rounds, so target,
        // blending, bindings and attributes are set again every frame instead of once in open().
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program->use();
        program->setTarget(kWidth, kHeight, false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Has to be bound before the attribute pointers are set: each pointer takes the buffer
        // bound at that moment, and its last argument is then an offset into it, 0 for x, 8 for u
        // and 16 for r.
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Vertex)),
                     quads.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(program->positionAttribute());
        glEnableVertexAttribArray(program->uvAttribute());
        glEnableVertexAttribArray(program->colorAttribute());
        glVertexAttribPointer(program->positionAttribute(), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(program->uvAttribute(), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // GL_TRUE maps the bytes 0 to 255 onto 0 to 1, so an opacity of 255 leaves the picture
        // unchanged.
        glVertexAttribPointer(program->colorAttribute(), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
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
        // Skipped without a window, so the one check of renderer below covers both failures and
        // SDL's message is that of the call that failed.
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
            // The last argument is the length of a row in bytes, 256 here. RGBA32 names the byte
            // order in memory, so discPixels() rows fit on any machine, and the blend mode below
            // expects straight alpha, as they have.
            SDL_UpdateTexture(texture, nullptr, px.data(), kTextureSize * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            textures.push_back(texture);
        }
        return true;
    }

    ~SdlSide() {
        // Textures belong to their renderer and go with it, so they must be destroyed first. The
        // null checks let this run after an open() that stopped halfway.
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
            // The opacity is a property of the texture, and 30 sprites share each one, so it has
            // to be set again before every copy.
            SDL_SetTextureAlphaMod(textures[spec.texture], spec.opacity);
            SDL_RenderCopyExF(renderer, textures[spec.texture], nullptr, &dst, spec.rotation,
                              nullptr, SDL_FLIP_NONE);
        }
        SDL_Rect one{0, 0, 1, 1};
        unsigned char px[4];
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);  // waits
    }

    // Reads the picture frame() has just drawn, so it must follow that call directly. Nothing is
    // ever presented, which leaves the picture in the render target.
    bool save(const std::string& path) {
        std::vector<unsigned char> rgba(kWidth * kHeight * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kWidth * 4);
        return eng::Image::savePNG(path, kWidth, kHeight, rgba.data());
    }
};

}  // namespace

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    int frames = 100;  // per round
    std::string shots;
    // Arguments are read in pairs, so a flag without a value at the end is ignored. A frame count
    // that is not a number reads as 0 and becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
    }
    std::string error;
    // Declared first so that it is destroyed last: the scenes, the raw side and SDL's renderer
    // below all go before the surface does.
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
    // Opening SDL's renderer may have switched contexts, and both raw.open() and glGetString()
    // work on the current one.
    engine.surface->makeCurrent();
    RawSide raw;
    if (!raw.open(&error)) {
        std::fprintf(stderr, "render_bench: no raw GL program: %s\n", error.c_str());
        return 1;
    }
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("%d sprites over %d pictures at %dx%d, best of %d rounds of %d frames; GL: %s\n",
                kSprites, kTextures, kWidth, kHeight, kRounds, frames, gl);

    auto empty = eng::Scene::create();
    auto quad = engine.fullScreenQuad();
    auto interleaved = spriteSpecs(kArrangements[0]), grouped = spriteSpecs(kArrangements[1]);
    auto interleavedScene = engine.scene(interleaved), groupedScene = engine.scene(grouped);
    int interleavedCalls = 0, groupedCalls = 0;
    // The positions are used as indices afterwards: 0 clear, 1 full-screen quad, 2 raw GL, 3 and 4
    // the engine interleaved and grouped, 5 and 6 SDL likewise. A contender inserted in between
    // shifts all later figures.
    std::vector<double> ms =
        bestOfRounds(frames, {[&] { engine.frame(*empty); }, [&] { engine.frame(*quad); },
                              [&] {
                                  engine.surface->makeCurrent();
                                  raw.frame(interleaved);
                              },
                              [&] {
                                  engine.frame(*interleavedScene);
                                  // Read straight after its own frame, because the renderer
                                  // reports only the latest one. Later frames overwrite the value
                                  // with that of the same scene.
                                  interleavedCalls = engine.renderer->lastFrameDrawCalls();
                              },
                              [&] {
                                  engine.frame(*groupedScene);
                                  groupedCalls = engine.renderer->lastFrameDrawCalls();
                              },
                              [&] { sdl.frame(interleaved); }, [&] { sdl.frame(grouped); }});
    double rawMs = ms[2];
    std::printf(
        "floors: clear %.3f ms, one full-screen quad %.3f ms, raw GL %d quads in one call "
        "%.3f ms\n",
        ms[0], ms[1], kSprites, rawMs);
    std::printf("%-12s %10s %6s %8s %22s %11s\n", "arrangement", "engine ms", "calls", "/raw",
                ("SDL_Renderer " + sdl.name + " ms").c_str(), "SDL/engine");
    struct Row {
        const char* name;
        double ours, theirs;
        int calls;
    };
    for (const Row& row : {Row{"interleaved", ms[3], ms[5], interleavedCalls},
                           Row{"grouped", ms[4], ms[6], groupedCalls}}) {
        // The "/raw" column is how many times the raw GL floor the engine takes: 0.6 ms over 0.2
        // ms prints 3.00. In the last column, a figure above 1 means the engine was faster than
        // SDL.
        std::printf("%-12s %10.3f %6d %8.2f %22.3f %11.2f\n", row.name, row.ours, row.calls,
                    row.ours / rawMs, row.theirs, row.theirs / row.ours);
    }
    // How much scattered pictures cost each renderer: 1.00 would mean that the drawing order makes
    // no difference.
    std::printf("interleaved/grouped: engine %.2f, SDL_Renderer %.2f\n", ms[3] / ms[4],
                ms[5] / ms[6]);
    // Done after all timing, so writing files does not touch the figures. Each picture is saved
    // before the next frame overwrites it, and raw GL needs only one because both arrangements
    // look alike with a single texture.
    if (!shots.empty()) {
        engine.frame(*interleavedScene);
        engine.surface->saveScreenshot(shots + "/engine_interleaved.png");
        engine.frame(*groupedScene);
        engine.surface->saveScreenshot(shots + "/engine_grouped.png");
        sdl.frame(interleaved);
        sdl.save(shots + "/sdl_interleaved.png");
        sdl.frame(grouped);
        sdl.save(shots + "/sdl_grouped.png");
        engine.surface->makeCurrent();
        raw.frame(interleaved);
        engine.surface->saveScreenshot(shots + "/raw_interleaved.png");
    }
    // The director is given no view before the locals, and the surface with them, are destroyed on
    // return.
    eng::Director::getInstance()->setOpenGLView(nullptr);
    return 0;
}
