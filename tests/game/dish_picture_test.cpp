// The eating stage drawn for real: the saved dish picture and the photo screen show the table as
// the child saw it, and particles still in the air when eating starts are not frozen into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/PictureWriter.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"
#include "scenes/decoration/Decoration.h"
#include "support/Harness.h"

namespace {

constexpr int kW = 768, kH = 1024;

// RGBA rows top-down, addressed from the bottom-left like the screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    }
};

// Pixel rectangles, bottom-left origin, max exclusive (on a 768 x 1024 screen).
struct Box {
    const char* name;
    int x0, y0, x1, y1;
};
constexpr Box kGlass{"glass", 590, 320, 740, 550};
constexpr Box kCake{"cake and toppings", 200, 175, 520, 450};
constexpr Box kSnack{"snack", 530, 165, 715, 275};

// The mean difference of the colour channels over the box.
double meanDifference(const Picture& a, const Picture& b, const Box& box) {
    long long sum = 0, n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
    return n ? double(sum) / (3.0 * n) : 0;
}

int pixelsDiffering(const Picture& a, const Picture& b, const Box& box, int tolerance) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > tolerance) {
                    ++n;
                    break;
                }
    return n;
}

Decoration* decoration() {
    return screenLayer<Decoration>();
}

void removeEmitters() {
    std::vector<eng::Node*> emitters;
    decoration()->forEachDescendant([&emitters](eng::Node* n) {
        if (dynamic_cast<eng::ParticleSystemQuad*>(n)) emitters.push_back(n);
    });
    for (auto* emitter : emitters) emitter->removeFromParent();
}

// One headless surface for the suite (a process draws on the first one it opens).
class DishPictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        eng::SdlGLSurface::Options options;
        options.headless = true;
        options.size = eng::Size(kW, kH);
        surface = eng::SdlGLSurface::create(options, &whyNoGL);
        if (surface)
            renderer =
                eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), &whyNoGL);
    }
    static void TearDownTestSuite() {
        renderer.reset();
        surface.reset();
    }
    void SetUp() override {
        if (!renderer) GTEST_SKIP() << "cannot draw: " << whyNoGL;
        eng::Director::getInstance()->setFrameDrawer(renderer.get());
    }
    void TearDown() override { eng::Director::getInstance()->setFrameDrawer(nullptr); }
    std::unique_ptr<Harness> game() {
        GameOptions o;
        o.view = surface;
        return std::make_unique<Harness>(o);
    }
    // One free item of each category, then the arrow is shown.
    static void decorate(Harness& h) {
        h.start();
        h.enter("onDecoration");
        h->advance(0.45);
        ASSERT_EQ(h.decorateWithOneOfEach(), "");
        ASSERT_NE(h->find("nextButton"), nullptr);
    }
    static Picture screen() { return {kW, kH, surface->readPixels()}; }
    static Picture texturePixels(const std::string& name) {
        auto* sprite = dynamic_cast<eng::Sprite*>(decoration()->findDescendantByName(name));
        if (!sprite) {
            auto* node = decoration()->findDescendantByName(name);
            if (!node || node->getChildren().empty()) return {};
            sprite = dynamic_cast<eng::Sprite*>(node->getChildren().front().get());
        }
        auto t = sprite ? sprite->getTexture() : nullptr;
        if (!t) return {};
        return {t->pixelsWide(), t->pixelsHigh(), renderer->readTexturePixels(t)};
    }

    static inline std::shared_ptr<eng::SdlGLSurface> surface;
    static inline std::unique_ptr<eng::GLRenderer> renderer;
    static inline std::string whyNoGL;
};

TEST_F(DishPictureTest, TheSavedPictureAndThePhotoShowTheTableAsTheChildSawIt) {
    auto h = game();
    decorate(*h);
    removeEmitters();  // nothing moves between the screenshot and the picture
    (*h)->advance(0.1);
    Picture seen = screen();
    ASSERT_TRUE((*h)->tap("nextButton"));
    eng::PictureWriter::instance().waitIdle();
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile((*h)->dataDir() + "/RenderedImage.jpg"));
    ASSERT_EQ(saved.width(), kW);
    ASSERT_EQ(saved.height(), kH);
    Picture file{kW, kH, saved.releaseRgba()};
    // JPEG leaves about 3 to 4 on average; an empty glass differs by 15 or more.
    for (const Box& box : {kGlass, kCake, kSnack})
        EXPECT_LT(meanDifference(file, seen, box), 8.0) << "the file's " << box.name;

    // The photo screen that follows shows the same picture, drawn, not decoded from the file.
    (*h)->gotoScreen("onLastScreen");
    (*h)->advance(1.0);
    ASSERT_EQ((*h)->sceneName(), "LastScreen");
    auto* photo = dynamic_cast<eng::Sprite*>((*h)->find("photo"));
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->getContentSize(), eng::Size(kW, kH));
    Picture shown{kW, kH, renderer->readTexturePixels(photo->getTexture())};
    ASSERT_EQ(shown.rgba.size(), file.rgba.size()) << "the photo is not a drawn picture";
    for (const Box& box : {kGlass, kCake, kSnack})
        EXPECT_LT(meanDifference(shown, seen, box), 1.0) << "the photo's " << box.name;
}

// The arrow's frame only records the dish picture: it draws no picture but the eating one the
// screen shows from then on, and that one only when the table moved since it was drawn ahead.
// The dish picture follows a band a frame, read back a frame behind.
TEST_F(DishPictureTest, TheArrowsFrameDrawsNoPictureOfTheScreen) {
    struct Case {
        const char* name;
        double wait;        // after the arrow shows
        size_t mostPasses;  // texture passes in the tap's frame
    } cases[] = {
        {"tapped as soon as it shows, the ribbons falling", 0.0, 1},
        {"tapped once the table rests", 6.0, 0},
    };
    for (const Case& c : cases) {
        auto h = game();
        decorate(*h);
        (*h)->advance(c.wait);
        ASSERT_TRUE((*h)->tap("nextButton")) << c.name;
        unsigned screen = surface->framebuffer();
        const auto& targets = renderer->lastFrameTargets();
        size_t passes = std::count_if(targets.begin(), targets.end(),
                                      [screen](unsigned t) { return t != screen; });
        EXPECT_LE(passes, c.mostPasses) << c.name;
        (*h)->advance(0.5);
        eng::PictureWriter::instance().waitIdle();
        eng::Image saved;
        EXPECT_TRUE(saved.initWithFile((*h)->dataDir() + "/RenderedImage.jpg")) << c.name;
    }
}

// A share on the photo screen that follows, while its confetti falls, only records the framed
// screen too, though the photo in it is the drawn dish picture itself.
TEST_F(DishPictureTest, TheShareTapsFrameDrawsNoPictureOfTheScreen) {
    auto h = game();
    decorate(*h);
    ASSERT_TRUE((*h)->tap("nextButton"));
    (*h)->gotoScreen("onLastScreen");
    (*h)->advance(1.0);
    ASSERT_EQ((*h)->sceneName(), "LastScreen");
    ASSERT_TRUE((*h)->tap("shareButton"));
    unsigned screen = surface->framebuffer();
    const auto& targets = renderer->lastFrameTargets();
    EXPECT_EQ(
        std::count_if(targets.begin(), targets.end(), [screen](unsigned t) { return t != screen; }),
        0);
    (*h)->advance(0.5);
    eng::PictureWriter::instance().waitIdle();
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile((*h)->dataDir() + "/RenderedImage.jpg"));
    EXPECT_EQ(saved.width(), kW);
    // The photo's middle is the dish's, not the empty frame's white.
    Picture file{kW, kH, saved.releaseRgba()};
    Picture white{kW, kH, std::vector<unsigned char>(file.rgba.size(), 255)};
    EXPECT_GT(meanDifference(file, white, {"photo", 300, 400, 460, 600}), 20);
}

// Ribbons falling and a candy's sparkles shining when the arrow is tapped go on over the table;
// none of them is drawn into the eating pictures.
TEST_F(DishPictureTest, ParticlesInTheAirStayOutOfTheEatingPictures) {
    // The same game twice; the second time every emitter is taken away before the arrow's tap.
    Picture upper[2];
    for (int run = 0; run < 2; ++run) {
        auto h = game();
        decorate(*h);
        (*h)->advance(2.0);  // the ribbons are half way down
        ASSERT_TRUE((*h)->tap("candyButton"));
        ASSERT_TRUE((*h)->tap("item204"));
        (*h)->advance(0.6);  // the candy has landed and sparkles
        if (run == 1) removeEmitters();
        ASSERT_TRUE((*h)->tap("nextButton"));
        upper[run] = texturePixels("upperTexture");
        ASSERT_FALSE(upper[run].rgba.empty());
        Box whole{"eating picture", 0, 0, upper[run].width, upper[run].height};
        Picture black{upper[run].width, upper[run].height,
                      std::vector<unsigned char>(upper[run].rgba.size(), 0)};
        ASSERT_GT(meanDifference(upper[run], black, whole), 40) << "nothing was drawn";
    }
    ASSERT_EQ(upper[0].width, upper[1].width);
    ASSERT_EQ(upper[0].height, upper[1].height);
    Box whole{"eating picture", 0, 0, upper[0].width, upper[0].height};
    EXPECT_EQ(pixelsDiffering(upper[0], upper[1], whole, 2), 0) << "particles frozen in the table";
}

}  // namespace
