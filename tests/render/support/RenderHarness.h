#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

namespace eng {
class Scene;
class Texture;
}  // namespace eng

namespace render_test {

// A frame read back: RGBA rows top-down, addressed with the engine's bottom-left origin.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    eng::Color4B at(int x, int y) const;
};

// Pixels of a texture picture (rows top-down), addressed bottom-left like the screen.
Pixels textureRows(int width, int height, std::vector<unsigned char> rgba);

// A headless surface with a renderer, attached to the director. Scenes must be made after it.
class RenderHarness {
  public:
    // Null, with the reason in `why`, when no GL context can be made.
    static std::unique_ptr<RenderHarness> open(eng::Size size, std::string* why);
    ~RenderHarness();

    eng::SdlGLSurface& surface() { return *surface_; }
    // The surface as a view to hand to a game session.
    const std::shared_ptr<eng::SdlGLSurface>& sharedSurface() const { return surface_; }
    eng::GLRenderer& renderer() { return *renderer_; }
    // Draws one frame of `scene` and reads it back.
    Pixels draw(eng::Scene& scene);
    // Runs one director tick (which draws) and reads the frame back.
    Pixels tick(double dt);
    Pixels frame() const;

  private:
    std::shared_ptr<eng::SdlGLSurface> surface_;
    std::unique_ptr<eng::GLRenderer> renderer_;
};

// True when a real window can be opened (an X or Wayland display is set).
bool hasDisplay();
// A real SDL window of w x h pixels, or null with the reason in *why.
std::shared_ptr<eng::SdlGLSurface> openWindow(int w, int h, std::string* why);

// A picture of one colour (straight RGBA in, premultiplied as textures are).
std::shared_ptr<eng::Texture> solidTexture(int w, int h, eng::Color4B color);
// A picture painted pixel by pixel; `paint` gets x and y counted from the bottom row.
std::shared_ptr<eng::Texture> paintedTexture(int w, int h,
                                             const std::function<eng::Color4B(int, int)>& paint);

// A folder of its own set as the resource folder for picture files a test writes; the picture
// cache is emptied when it is made and again when it goes (with the folder).
class PictureFolder {
  public:
    explicit PictureFolder(const std::string& name);  // in the temp folder, "pancake-NAME-..."
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    const std::string& path() const { return path_; }
    // A PNG of straight RGBA rows, top-down; false when it cannot be written.
    bool write(const std::string& file, int w, int h, const std::vector<unsigned char>& rgba) const;
    bool writeSolid(const std::string& file, int w, int h, eng::Color4B colour) const;

  private:
    std::string path_;
};

// The fixture of the pixel tests: one small headless surface per test suite.
class RenderTest : public ::testing::Test {
  public:
    static constexpr eng::Size kSize{160, 120};
    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh running scene of the visible size.
    std::shared_ptr<eng::Scene> scene;
    static inline std::unique_ptr<RenderHarness> harness;
    static inline std::string whyNoGL;
};

// Colour channels within `tolerance` of each other.
bool near(eng::Color4B a, eng::Color4B b, int tolerance = 2);
std::string describe(eng::Color4B c);

// A pixel of a frame and the colour it should have.
struct Probe {
    int x, y;
    eng::Color4B expected;
};
// Each probe's pixel near its colour; a failure names the place and both colours.
void expectPixels(const Pixels& frame, const std::vector<Probe>& probes);

}  // namespace render_test
