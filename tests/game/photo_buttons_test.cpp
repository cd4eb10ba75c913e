#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PictureWriter.h"
#include "engine/Store.h"
#include "engine/render/GLRenderer.h"
#include "engine/ui/Menu.h"
#include "engine/window/SdlGLSurface.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "scenes/decoration/LastScreen.h"
#include "support/Harness.h"

namespace {

constexpr double kFrame = 1.0 / 60;

eng::Menu* photoMenu(Harness& h) {
    return dynamic_cast<eng::Menu*>(h->find("photoMenu"));
}

std::string writable(const std::string& name) {
    return eng::FileUtils::instance().getWritablePath() + name;
}

void saveDishPicture(int w, int h, eng::Color4B c) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = 255;
    }
    ASSERT_TRUE(eng::Image::saveJPEG(writable("RenderedImage.jpg"), w, h, px.data()));
}

// Opens the photo screen and lets the frame spin in; returns the clock at which it started.
double openPhotoScreen(Harness& h, double settle = 1.0) {
    h->gotoScreen("onLastScreen");
    h->frame();
    double t0 = h->clock();
    h->advance(settle);
    return t0;
}

// The share's picture is read in the frame after the tap and written on the writer's worker:
// let it land, and its report reach the main thread.
void landPictures(Harness& h) {
    eng::PictureWriter::instance().waitIdle();
    h->frame();
}

int filesWritten(Harness& h, const std::string& name) {
    int n = 0;
    for (const auto& e : h->trace().eventsOf("file")) n += e.field("name") == name;
    return n;
}

std::vector<double> hostTimes(Harness& h, const std::string& method) {
    std::vector<double> t;
    for (const auto& e : h->trace().eventsOf("host"))
        if (e.field("method") == method) t.push_back(e.t);
    return t;
}

std::vector<double> fileTimes(Harness& h, const std::string& name) {
    std::vector<double> t;
    for (const auto& e : h->trace().eventsOf("file"))
        if (e.field("name") == name) t.push_back(e.t);
    return t;
}

TEST(PhotoShare, SavesTheScreenThenHandsItToTheHostEachTime) {
    Harness h;
    h.start();
    openPhotoScreen(h);
    auto* share = h->find("shareButton");
    ASSERT_NE(share, nullptr);
    int clicks = h.soundCount("effect", "play", "button.mp3");
    int saved = filesWritten(h, "RenderedImage.jpg");

    h->tap("shareButton");
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), clicks + 1);
    h->frame();  // the hundredth has passed, the picture is not in place yet
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 0);
    landPictures(h);
    ASSERT_EQ(filesWritten(h, "RenderedImage.jpg"), saved + 1);
    auto shares = hostTimes(h, "ShareImageJNI");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0], fileTimes(h, "RenderedImage.jpg").back());  // as soon as it is there
    EXPECT_TRUE(photoMenu(h)->isVisible());
    EXPECT_TRUE(photoMenu(h)->isEnabled());

    // The button pulses down to 0.9 and back in 0.4 s.
    h->advance(0.2 - 2 * kFrame);
    EXPECT_NEAR(share->getScaleX(), 0.9, 0.01);
    h->advance(0.2);
    EXPECT_FLOAT_EQ(share->getScaleX(), 1);

    h->tap("shareButton");
    landPictures(h);
    EXPECT_EQ(filesWritten(h, "RenderedImage.jpg"), saved + 2);
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 2);
    namespace fs = std::filesystem;
    for (const char* copy : {"dish-1.jpg", "dish-2.jpg"}) {
        eng::Image shared;
        ASSERT_TRUE(shared.initWithFile(writable("shared-pictures/") + copy)) << copy;
        EXPECT_EQ(shared.width(), 768);
        EXPECT_EQ(shared.height(), 1024);
    }
    EXPECT_EQ(h->sceneName(), "LastScreen");  // sharing keeps the screen open
}

// A share whose hand-over lands just after the poster opened must not wake the menu under it.
TEST(PhotoShare, KeepsTouchesOffWhenThePosterOpensDuringTheHandOver) {
    auto openAt = [](Harness& h) {
        eng::Store::instance().setInt("lastPosterWas", 4);
        eng::Store::instance().setBool("isWebPosterLoadedInCache4", true);
        return openPhotoScreen(h, 0);
    };
    int framesToPoster = 0;
    {
        Harness probe;
        probe.start();
        openAt(probe);
        while (photoMenu(probe) && photoMenu(probe)->isEnabled()) {
            probe->frame();
            ++framesToPoster;
        }
    }
    ASSERT_GT(framesToPoster, 2);
    Harness h;
    h.start();
    openAt(h);
    for (int i = 0; i < framesToPoster - 2; ++i) h->frame();
    eng::Vec2 at;
    ASSERT_TRUE(h->centreOf("shareButton", at));
    h->down(at);
    h->up();  // the click lands in the frame in which the poster opens
    landPictures(h);
    ASSERT_EQ(h.hostCount("ShareImageJNI"), 1);
    EXPECT_EQ(filesWritten(h, "RenderedImage.jpg"), 1);
    EXPECT_FALSE(photoMenu(h)->isEnabled());
}

std::vector<double> clickTimes(Harness& h) {
    std::vector<double> t;
    for (const auto& e : h->trace().eventsOf("sound"))
        if (e.field("action") == "play" && e.field("file") == "button.mp3") t.push_back(e.t);
    return t;
}

TEST(PhotoRate, OpensTheStorePageOncePerFinishedPulse) {
    Harness h;
    h.start();
    openPhotoScreen(h);
    auto* rate = h->find("rateButton");
    ASSERT_NE(rate, nullptr);
    size_t before = clickTimes(h).size();
    h->tap("rateButton");
    h->advance(0.1);
    h->tap("rateButton");  // during the pulse: only its click
    h->tap("rateButton");
    auto clicks = clickTimes(h);
    ASSERT_EQ(clicks.size(), before + 3);
    h->advance(0.5);
    auto opened = h->trace().eventsOf("url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].field("url"), Settings::kStoreDetailsPage);
    // 0.2 s down and 0.2 s back from the lift of the finger, at the start of the click's frame.
    EXPECT_NEAR(opened[0].t - (clicks[before] - kFrame), 0.4, kFrame / 2);
    EXPECT_FLOAT_EQ(rate->getScaleX(), 1);
    EXPECT_EQ(h.hostCount("showMoreApps"), 1);

    h->tap("rateButton");
    h->advance(0.5);
    EXPECT_EQ(h.urlsOpened().size(), 2u);
    EXPECT_EQ(h->sceneName(), "LastScreen");
}

TEST(PhotoMoreGames, OpensTheSearchPageOfflineAndTheListOnceItIsComplete) {
    {
        Harness h;
        h.start();
        openPhotoScreen(h);
        auto* more = h->find("moreGamesButton");
        ASSERT_NE(more, nullptr);
        h->tap("moreGamesButton");
        ASSERT_EQ(h.urlsOpened().size(), 1u);
        EXPECT_EQ(h.urlsOpened()[0], Settings::kPublisherSearchPage);
        h->advance(0.2 - 2 * kFrame);
        EXPECT_NEAR(more->getScaleX(), 1.05, 0.01);
        h->advance(0.25);
        EXPECT_FLOAT_EQ(more->getScaleX(), 1);
    }
    {
        GameOptions o;
        o.feed = "http://127.0.0.1:9";  // online, nothing answers
        Harness h(o);
        h.start();
        openPhotoScreen(h);
        GameState::live().feed.isLoadMoreGames = true;
        h->tap("moreGamesButton");
        EXPECT_TRUE(h.urlsOpened().empty());
        auto* scene = eng::Director::getInstance()->getCurrentScene();
        auto* list = scene->getChildren().at(0)->getChildByTag(1001);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getLocalZOrder(), 101);
        EXPECT_FALSE(photoMenu(h)->isEnabled());
    }
}

// The saved picture, drawn for real: the framed dish, the title, no buttons.
class PhotoPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::SdlGLSurface::Options options;
        options.headless = true;
        options.size = eng::Size(768, 1024);
        std::string why;
        surface = eng::SdlGLSurface::create(options, &why);
        if (!surface) GTEST_SKIP() << "no GL ES 2 context: " << why;
        renderer = eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), &why);
        if (!renderer) GTEST_SKIP() << "cannot draw: " << why;
        eng::Director::getInstance()->setFrameDrawer(renderer.get());
    }
    void TearDown() override {
        eng::Director::getInstance()->setFrameDrawer(nullptr);
        renderer.reset();
    }
    GameOptions options() const {
        GameOptions o;
        o.view = surface;
        return o;
    }
    std::shared_ptr<eng::SdlGLSurface> surface;
    std::unique_ptr<eng::GLRenderer> renderer;
};

eng::Color4B pixelAt(const eng::Image& image, int x, int y) {
    const unsigned char* p =
        image.rgba().data() + ((image.height() - 1 - y) * image.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(PhotoPicture, ShowsTheFramedDishWithoutTheButtonsBothTimes) {
    Harness h(options());
    h.start();
    const eng::Color4B dish{20, 190, 60, 255};
    saveDishPicture(768, 1024, dish);
    openPhotoScreen(h);
    std::vector<unsigned char> screen = surface->readPixels();  // the buttons are on screen
    h->tap("shareButton");
    h->frame();
    h->tap("shareButton");  // mid-pulse, the first still being written: hidden all the same
    landPictures(h);
    eng::Image first, second;
    ASSERT_TRUE(first.initWithFile(writable("shared-pictures/dish-1.jpg")));
    ASSERT_TRUE(second.initWithFile(writable("shared-pictures/dish-2.jpg")));
    ASSERT_EQ(first.width(), 768);
    ASSERT_EQ(first.height(), 1024);

    auto screenAt = [&](int x, int y) {
        const unsigned char* p = screen.data() + ((1023 - y) * 768 + x) * 4;
        return eng::Color4B{p[0], p[1], p[2], p[3]};
    };
    // Through the frame's window: the dish, also on the buttons' row where the screen shows them.
    EXPECT_TRUE(near(pixelAt(first, 384, 400), dish, 12));
    for (int x : {204, 324, 444, 564}) {
        EXPECT_FALSE(near(screenAt(x, 60), dish, 12)) << "a button on screen at " << x;
        EXPECT_TRUE(near(pixelAt(first, x, 60), dish, 12)) << "no button in the picture at " << x;
    }
    // The frame's border and the title are in it, and the second picture is the same.
    EXPECT_FALSE(near(pixelAt(first, 384, 714), dish, 40));
    EXPECT_FALSE(near(pixelAt(first, 33, 512), dish, 40));
    for (int y = 0; y < 1024; y += 64)
        for (int x = 0; x < 768; x += 64)
            EXPECT_TRUE(near(pixelAt(first, x, y), pixelAt(second, x, y), 12)) << x << "," << y;
}

// The app leaves for the background right after a share tap, with an older write still under
// way: the file on disk is the framed screen, whole, and the host shares that file once back.
TEST_F(PhotoPicture, AShareTappedJustBeforeTheBackgroundLandsWholeAndSharesTheFramedScreen) {
    Harness h(options());
    h.start();
    const eng::Color4B dish{20, 190, 60, 255};
    saveDishPicture(768, 1024, dish);
    openPhotoScreen(h);
    std::vector<unsigned char> older(768 * 1024 * 4, 255);  // white, still being written
    eng::PictureWriter::instance().saveJPEG("RenderedImage.jpg", 768, 1024, std::move(older));
    h->tap("shareButton");
    h->background();
    EXPECT_EQ(eng::PictureWriter::instance().pending(), 0u);
    EXPECT_FALSE(std::filesystem::exists(writable("RenderedImage.jpg.tmp")));
    eng::Image onDisk;
    ASSERT_TRUE(onDisk.initWithFile(writable("RenderedImage.jpg")));
    EXPECT_TRUE(near(pixelAt(onDisk, 384, 400), dish, 12));
    EXPECT_FALSE(near(pixelAt(onDisk, 33, 512), dish, 40));  // the frame's border
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 0);

    h->foreground();
    h->advance(0.1);
    ASSERT_EQ(h.hostCount("ShareImageJNI"), 1);
    eng::Image shared;
    ASSERT_TRUE(shared.initWithFile(writable("shared-pictures/dish-1.jpg")));
    ASSERT_EQ(shared.width(), 768);
    ASSERT_EQ(shared.height(), 1024);
    for (int y = 0; y < 1024; y += 128)
        for (int x = 0; x < 768; x += 128)
            EXPECT_TRUE(near(pixelAt(shared, x, y), pixelAt(onDisk, x, y), 12)) << x << "," << y;
}

// The phone may start the game again in the same process, each run on a surface of its own: the
// second run draws the photo screen as the first did.
TEST(PhotoRuns, ASecondRunInTheSameProcessDrawsOnItsOwnSurface) {
    auto runOnce = [](std::vector<unsigned char>& screen) {
        eng::SdlGLSurface::Options options;
        options.headless = true;
        options.size = eng::Size(768, 1024);
        std::string why;
        auto surface = eng::SdlGLSurface::create(options, &why);
        if (!surface) return "no GL ES 2 context: " + why;
        auto renderer =
            eng::GLRenderer::create(surface->getFrameSize(), surface->framebuffer(), &why);
        if (!renderer) return "cannot draw: " + why;
        eng::Director::getInstance()->setFrameDrawer(renderer.get());
        {
            GameOptions o;
            o.view = surface;
            Harness h(o);
            h.start();
            openPhotoScreen(h);
            screen = surface->readPixels();
        }
        eng::Director::getInstance()->setFrameDrawer(nullptr);
        return std::string();
    };
    std::vector<unsigned char> first, second;
    std::string why = runOnce(first);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(runOnce(second), "");
    ASSERT_EQ(first.size(), 768u * 1024 * 4);
    ASSERT_EQ(second.size(), first.size());
    auto at = [](const std::vector<unsigned char>& px, int x, int y) {
        const unsigned char* p = px.data() + (y * 768 + x) * 4;
        return eng::Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_FALSE(near(at(first, 384, 512), {0, 0, 0, 0}, 8)) << "the first run drew nothing";
    for (int y = 0; y < 1024; y += 128)
        for (int x = 0; x < 768; x += 128)
            EXPECT_TRUE(near(at(second, x, y), at(first, x, y), 12)) << x << "," << y;
}

}  // namespace
