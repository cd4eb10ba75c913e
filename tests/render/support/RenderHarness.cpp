#include "render/support/RenderHarness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace render_test {

// Turns y over to find the row: in a 160x120 frame (0,0) is row 119, byte 76160. Nothing checks
// the range, so x and y must lie inside the picture.
eng::Color4B Pixels::at(int x, int y) const {
    size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                static_cast<size_t>(x)) *
               4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Pixels textureRows(int width, int height, std::vector<unsigned char> rgba) {
    return {width, height, std::move(rgba)};
}

// On either early return the half-built harness is destroyed, so its destructor runs with null
// members and still resets the director.
std::unique_ptr<RenderHarness> RenderHarness::open(eng::Size size, std::string* why) {
    auto harness = std::unique_ptr<RenderHarness>(new RenderHarness);
    eng::SdlGLSurface::Options options;
    options.headless = true;
    options.size = size;
    harness->surface_ = eng::SdlGLSurface::create(options, why);
    if (!harness->surface_) return nullptr;
    harness->renderer_ = eng::GLRenderer::create(size, harness->surface_->framebuffer(), why);
    if (!harness->renderer_) return nullptr;
    auto* director = eng::Director::getInstance();
    director->reset();
    director->setOpenGLView(harness->surface_);
    director->setFrameDrawer(harness->renderer_.get());
    return harness;
}

// The director was given a raw pointer to the renderer, so it is detached before the renderer is
// freed. The renderer goes before the surface, whose context its GL objects belong to.
RenderHarness::~RenderHarness() {
    auto* director = eng::Director::getInstance();
    director->reset();
    director->setFrameDrawer(nullptr);
    director->setOpenGLView(nullptr);
    renderer_.reset();
    surface_.reset();
}

Pixels RenderHarness::draw(eng::Scene& scene) {
    renderer_->drawFrame(&scene);
    return frame();
}

Pixels RenderHarness::tick(double dt) {
    eng::Director::getInstance()->tick(dt);
    return frame();
}

Pixels RenderHarness::frame() const {
    eng::Size size = surface_->getFrameSize();
    return {static_cast<int>(size.width), static_cast<int>(size.height), surface_->readPixels()};
}

void RenderTest::SetUpTestSuite() {
    harness = RenderHarness::open(kSize, &whyNoGL);
}

void RenderTest::TearDownTestSuite() {
    harness.reset();
}

// Skipping returns from this function only, so an override must check IsSkipped() before it uses
// `scene` or `harness`.
void RenderTest::SetUp() {
    if (!harness) GTEST_SKIP() << "no GL ES 2 context: " << whyNoGL;
    eng::Director::getInstance()->reset();
    scene = eng::Scene::create();
}

void RenderTest::TearDown() {
    scene.reset();
    eng::Director::getInstance()->reset();
}

bool hasDisplay() {
    // Tests only that a variable is set; an empty value counts too.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::shared_ptr<eng::SdlGLSurface> openWindow(int w, int h, std::string* why) {
    eng::SdlGLSurface::Options options;
    options.size = eng::Size(w, h);
    return eng::SdlGLSurface::create(options, why);
}

std::shared_ptr<eng::Texture> solidTexture(int w, int h, eng::Color4B c) {
    return paintedTexture(w, h, [c](int, int) { return c; });
}

std::shared_ptr<eng::Texture> paintedTexture(int w, int h,
                                             const std::function<eng::Color4B(int, int)>& paint) {
    auto texture = eng::Texture::createEmpty(w, h);
    auto& px = texture->mutablePixels();
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            eng::Color4B c = paint(x, h - 1 - row);
            size_t i = (static_cast<size_t>(row) * static_cast<size_t>(w) + x) * 4;
            // Channels are scaled by alpha in int and rounded down: 200 at alpha 128 becomes 200 *
            // 128 / 255 = 100.
            px[i] = static_cast<unsigned char>(c.r * c.a / 255);
            px[i + 1] = static_cast<unsigned char>(c.g * c.a / 255);
            px[i + 2] = static_cast<unsigned char>(c.b * c.a / 255);
            px[i + 3] = c.a;
        }
    }
    return texture;
}

bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(eng::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

void expectPixels(const Pixels& frame, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        eng::Color4B got = frame.at(p.x, p.y);
        EXPECT_TRUE(near(got, p.expected)) << "at (" << p.x << "," << p.y << ") " << describe(got)
                                           << " expected " << describe(p.expected);
    }
}

PictureFolder::PictureFolder(const std::string& name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("pancake-" + name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    eng::FileUtils::instance().setResourceDir(path_);
    eng::TextureCache::instance().removeAll();
}

PictureFolder::~PictureFolder() {
    eng::TextureCache::instance().removeAll();
    eng::FileUtils::instance().setResourceDir("");
    if (!path_.empty()) std::filesystem::remove_all(path_);
}

bool PictureFolder::write(const std::string& file, int w, int h,
                          const std::vector<unsigned char>& rgba) const {
    return rgba.size() == static_cast<size_t>(w) * h * 4 &&
           eng::Image::savePNG(path_ + "/" + file, w, h, rgba.data());
}

bool PictureFolder::writeSolid(const std::string& file, int w, int h, eng::Color4B colour) const {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return write(file, w, h, rgba);
}

}  // namespace render_test
