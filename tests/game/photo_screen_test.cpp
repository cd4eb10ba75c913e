/*
 * Drives the whole game through a Harness to the photo screen and checks what the player meets
 * there: the frame's entrance, the layout, the picture loaded from disk, the poster or
 * interstitial step, and the ways out. Tests write the saved picture or set Store keys before
 * openPhotoScreen, because the screen acts on them once it runs. The clock value returned by
 * openPhotoScreen is the origin for advanceTo, so timed checks can stand one frame before and
 * exactly on an event. Results are read from the node tree, the shared GameState and the harness's
 * record of sounds, host calls, opened pages and logs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PictureWriter.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/ui/Menu.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "scenes/decoration/LastScreen.h"
#include "support/Harness.h"

namespace {

// The step, in seconds, that one call of frame() is taken to add to the clock. Checks made one
// frame before an event depend on it.
constexpr double kFrame = 1.0 / 60;

LastScreen* lastScreen() {
    return screenLayer<LastScreen>();
}

// Null when the node is absent or is not a Menu. The tests dereference the result directly, so
// call it only while the photo screen is open.
eng::Menu* photoMenu(Harness& h) {
    return dynamic_cast<eng::Menu*>(h->find("photoMenu"));
}

std::string writable(const std::string& name) {
    return eng::FileUtils::instance().getWritablePath() + name;
}

// A one-colour picture of w x h, the way the decoration scene leaves the dish picture.
void saveDishPicture(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // Widening w before multiplying keeps the byte count from being worked out in int. Each pixel
    // takes four bytes, RGBA.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    // A fatal assertion returns only from this helper, which is why it must be void. The calling
    // test is marked failed but carries on.
    ASSERT_TRUE(eng::Image::saveJPEG(writable("RenderedImage.jpg"), w, h, px.data()));
}

// Goes to the photo screen and returns the clock at which it starts to run (the end of the
// frame in which the navigator hands it to the engine): its timers count from there.
double openPhotoScreen(Harness& h) {
    h->gotoScreen("onLastScreen");
    h->frame();
    return h->clock();
}

// The half-frame margin keeps rounding in the summed clock from costing or adding a frame. For a
// target 0.8 s away, 47 frames give 0.783 + 0.008, still short, so a 48th runs; after it the loop
// stops. A time already past runs no frame.
void advanceTo(Harness& h, double t) {
    while (h->clock() + kFrame / 2 < t) h->frame();
}

// A missing node gives a default Rect, so a lookup that fails shows up as wrong numbers in the
// test instead of a crash.
eng::Rect box(Harness& h, const std::string& name) {
    auto* n = h->find(name);
    return n ? n->getWorldBoundingBox() : eng::Rect();
}

TEST(PhotoScreen, FrameSpinsInOnceOverHalfASecond) {
    Harness h;
    h.start();
    double t0 = openPhotoScreen(h);
    auto* frame = h->find("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getScaleX(), 0);  // invisible at first
    // Halfway through the half second both values are at half their end: 180 of 360 degrees, 0.475
    // of 0.95. That pins the motion as linear at its midpoint.
    advanceTo(h, t0 + 0.25);
    EXPECT_NEAR(frame->getRotation(), 180, 1e-3);
    EXPECT_NEAR(frame->getScaleX(), 0.475, 1e-4);
    advanceTo(h, t0 + 0.5 - kFrame);
    EXPECT_LT(frame->getScaleX(), 0.95f);
    h->frame();
    EXPECT_NEAR(frame->getRotation(), 360, 1e-3);
    EXPECT_FLOAT_EQ(frame->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(frame->getScaleY(), 0.95f);
    // No action left running means the spin is not a repeating one.
    EXPECT_EQ(frame->getNumberOfRunningActions(), 0);
}

// Where the player sees the pieces, on the reference screen and on a tall phone.
TEST(PhotoScreen, LaysOutThePictureInTheFrameAndTheButtonsInARow) {
    struct Case {
        int w, h;
    } cases[] = {{768, 1024}, {1080, 1920}};
    for (const auto& c : cases) {
        GameOptions o;
        o.width = c.w;
        o.height = c.h;
        Harness h(o);
        h.start();
        saveDishPicture(c.w, c.h, 200, 60, 40);
        openPhotoScreen(h);
        h->advance(0.6);
        // Places and the frame stretch by each axis on its own, while buttons take the smaller
        // factor and so keep their shape. On 1080x1920 sx is 1.40625 and sy 1.875, so a button is
        // 100 * 1.40625 = 140.6 wide.
        float sx = c.w / 768.0f, sy = c.h / 1024.0f, smin = std::min(sx, sy);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));

        eng::Rect frame = box(h, "frame"), photo = box(h, "photo"), title = box(h, "photoTitle");
        EXPECT_NEAR(frame.center().x, 384 * sx, 0.5);
        EXPECT_NEAR(frame.center().y, 512 * sy, 0.5);
        EXPECT_NEAR(frame.size.width, 768 * 0.95 * sx, 0.5);
        EXPECT_NEAR(frame.size.height, 1024 * 0.95 * sy, 0.5);
        // The picture fills the frame's window exactly, whatever the screen.
        EXPECT_NEAR(photo.origin.x, frame.origin.x, 0.5);
        EXPECT_NEAR(photo.origin.y, frame.origin.y, 0.5);
        EXPECT_NEAR(photo.size.width, frame.size.width, 0.5);
        EXPECT_NEAR(photo.size.height, frame.size.height, 0.5);
        EXPECT_NEAR(title.center().x, 384 * sx, 0.5);
        // The title's offset of 213 shrinks with the frame's 0.95 scale: 512 + 202.35 = 714.35 on
        // the reference screen, about 1339.4 on the tall one.
        EXPECT_NEAR(title.center().y, (512 + 213 * 0.95) * sy, 0.5);
        EXPECT_NEAR(title.size.width, 600 * 0.7 * 0.95 * sx, 0.5);
        EXPECT_NEAR(title.size.height, 260 * 0.7 * 0.95 * sy, 0.5);

        const char* buttons[] = {"moreGamesButton", "homeButton", "shareButton", "rateButton"};
        for (int i = 0; i < 4; ++i) {
            eng::Rect b = box(h, buttons[i]);
            // Centres at 204, 324, 444 and 564 put the row symmetrically about the middle, 384.
            EXPECT_NEAR(b.center().x, (204 + 120 * i) * sx, 0.5) << buttons[i];
            EXPECT_NEAR(b.center().y, 60 * sy, 0.5) << buttons[i];
            EXPECT_NEAR(b.size.width, 100 * smin, 0.5) << buttons[i];
        }
        EXPECT_NEAR(box(h, "background").size.width, c.w, 0.5);
        EXPECT_NEAR(box(h, "background").size.height, c.h, 0.5);

        auto* layer = lastScreen();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(h->find("photoMenu")->getLocalZOrder(), 15);
        EXPECT_EQ(h->find("photo")->getLocalZOrder(), -1);  // behind the frame's own picture
        ASSERT_NE(layer->getChildByTag(500), nullptr);
        EXPECT_EQ(layer->getChildByTag(500)->getLocalZOrder(), 105);
    }
}

TEST(PhotoScreen, ShowsTheSavedPictureAndABlankFrameWithoutOne) {
    enum class File { Saved, Missing, Damaged };
    struct Case {
        const char* what;
        // Missing writes nothing at all, so this case needs a Harness that starts without the file
        // left by an earlier one.
        File file;
        bool showsPicture;
    } cases[] = {{"saved picture", File::Saved, true},
                 {"no picture", File::Missing, false},
                 {"damaged picture", File::Damaged, false}};
    for (const auto& c : cases) {
        Harness h;
        h.start();
        SCOPED_TRACE(c.what);
        if (c.file == File::Saved) saveDishPicture(768, 1024, 30, 160, 220);
        // The temporary stream closes at the end of this statement, so the bad file is complete on
        // disk before the screen opens.
        if (c.file == File::Damaged) std::ofstream(writable("RenderedImage.jpg")) << "not a jpeg";
        openPhotoScreen(h);
        h->advance(0.6);
        auto* photo = dynamic_cast<eng::Sprite*>(h->find("photo"));
        ASSERT_NE(photo, nullptr);
        ASSERT_NE(photo->getTexture(), nullptr);
        // Both sides are bools: the fallback picture must be in use exactly when no saved one can
        // be shown.
        EXPECT_EQ(photo->getFileName() == "whiteFrame.png", !c.showsPicture);
        if (c.showsPicture) {
            const auto& px = photo->getTexture()->pixels();
            // Byte offset of the pixel at column 384 of row 512: (393216 + 384) * 4 = 1574400. It
            // holds only for a texture 768 wide. The tolerance of 8 below allows for JPEG loss.
            size_t centre = (512 * 768 + 384) * 4;
            EXPECT_NEAR(px[centre], 30, 8);
            EXPECT_NEAR(px[centre + 1], 160, 8);
            EXPECT_NEAR(px[centre + 2], 220, 8);
        }
        EXPECT_NE(h->find("photoTitle"), nullptr);
        EXPECT_NE(h->find("shareButton"), nullptr);
    }
}

TEST(PhotoScreen, AsksForTheInterstitialAfterEightTenthsWithoutACachedPoster) {
    struct Case {
        const char* what;
        int lastPosterWas;
        // Turn whose cache flag is set. The poster is expected only when this is the same turn as
        // lastPosterWas; a flag for another turn does not count.
        int cachedTurn;  // 0: none
        bool poster;
    } cases[] = {{"fresh install", 0, 0, false},
                 {"last turn cached", 3, 3, true},
                 {"another turn cached", 3, 2, false}};
    for (const auto& c : cases) {
        Harness h;
        h.start();
        SCOPED_TRACE(c.what);
        auto& store = eng::Store::instance();
        // Zero leaves the key unset, as it would be on a fresh install.
        if (c.lastPosterWas) store.setInt("lastPosterWas", c.lastPosterWas);
        if (c.cachedTurn)
            store.setBool("isWebPosterLoadedInCache" + std::to_string(c.cachedTurn), true);
        double t0 = openPhotoScreen(h);
        advanceTo(h, t0 + 0.8 - kFrame);
        EXPECT_EQ(h.hostCount("loadChartboost"), 0);
        EXPECT_TRUE(photoMenu(h)->isEnabled());
        advanceTo(h, t0 + 0.8);
        EXPECT_EQ(h.hostCount("loadChartboost"), c.poster ? 0 : 1);
        EXPECT_EQ(photoMenu(h)->isEnabled(), !c.poster);  // touches off under the poster
        h->advance(5);
        EXPECT_EQ(h.hostCount("loadChartboost"), c.poster ? 0 : 1);  // once only
    }
}

// The poster's part ends with its close signal; the photo screen's half-second check answers it.
TEST(PhotoScreen, GivesTouchesBackAtTheNextHalfSecondCheckAfterThePosterCloses) {
    Harness h;
    h.start();
    eng::Store::instance().setInt("lastPosterWas", 2);
    eng::Store::instance().setBool("isWebPosterLoadedInCache2", true);
    double t0 = openPhotoScreen(h);
    advanceTo(h, t0 + 0.8);
    auto* layer = lastScreen();
    ASSERT_NE(layer, nullptr);
    auto* poster = layer->getChildByTag(102);
    // No poster file was written here, so the alert may already have left by itself, with its
    // close signal given.
    if (poster) {  // still open: close it the way it closes itself
        EXPECT_EQ(poster->getLocalZOrder(), 102);
        // RingIndex 20 is the close signal the photo screen looks for; AlertIndex 0 says no alert
        // is open.
        GameState::live().popUp.RingIndex = 20;
        GameState::live().popUp.AlertIndex = 0;
        poster->removeFromParentAndCleanup(true);
    }
    h->tap("shareButton");  // the menu is still off
    // Checks fall on multiples of half a second from t0, so the first one after the poster step at
    // 0.8 s is at 1.0 s.
    advanceTo(h, t0 + 1.0 - kFrame);
    EXPECT_FALSE(photoMenu(h)->isEnabled());
    advanceTo(h, t0 + 1.0);
    EXPECT_TRUE(photoMenu(h)->isEnabled());
    // The check uses up the signal by setting it back to 0.
    EXPECT_EQ(GameState::live().popUp.RingIndex, 0);
    // The tap made while the menu was off is dropped, not kept for later.
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 0);
    h->tap("shareButton");
    // The picture is written on a worker. Waiting for it first makes the share's hand-over fall
    // within the frames that follow, however slow the disk is.
    eng::PictureWriter::instance().waitIdle();
    h->advance(0.1);
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 1);
}

TEST(PhotoScreen, PlayedThroughSharingAndRatingToTheTitle) {
    Harness h;
    h.start();
    saveDishPicture(768, 1024, 240, 200, 120);
    double t0 = openPhotoScreen(h);
    EXPECT_EQ(GameState::live().nav.indexScene, 1);
    EXPECT_TRUE(GameState::live().banners.AdManage);
    advanceTo(h, t0 + 0.8);
    EXPECT_EQ(h.hostCount("loadChartboost"), 1);
    ASSERT_TRUE(h->tap("shareButton"));
    eng::PictureWriter::instance().waitIdle();
    h->frame();
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 1);
    h->advance(0.5);
    ASSERT_TRUE(h->tap("rateButton"));
    // The store page opens when the 0.4 s pulse ends, so half a second is enough to see it.
    h->advance(0.5);
    ASSERT_EQ(h.urlsOpened().size(), 1u);
    EXPECT_EQ(h.urlsOpened()[0], Settings::kStoreDetailsPage);
    EXPECT_EQ(h->sceneName(), "LastScreen");
    ASSERT_TRUE(h->tap("homeButton"));
    EXPECT_EQ(h->sceneName(), "Splash");
    // One click each for share, rate and home.
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), 3);
}

TEST(PhotoScreen, IgnoresTheBackKeyAndTouchesBesideTheButtons) {
    Harness h;
    h.start();
    openPhotoScreen(h);
    h->advance(1);
    int clicks = h.soundCount("effect", "play", "button.mp3");
    h->key();
    // The middle of the screen is far above the button row at y = 60.
    h->tap(h->designPoint(384, 512));
    h->drag(h->designPoint(300, 600), h->designPoint(500, 400), 0.3);
    h->advance(1);
    EXPECT_EQ(h->sceneName(), "LastScreen");
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), clicks);
    EXPECT_EQ(h.hostCount("ShareImageJNI"), 0);
    EXPECT_TRUE(h.urlsOpened().empty());
    int ends = 0, moves = 0;
    for (const auto& e : h->trace().eventsOf("log")) {
        // rfind with position 0 matches only at the start of the text, and the bool adds 0 or 1 to
        // the count.
        ends += e.field("text").rfind("End: X= ", 0) == 0;
        moves += e.field("text").rfind("Move: X= ", 0) == 0;
    }
    EXPECT_EQ(ends, 2);  // the touch began of the tap and of the drag
    EXPECT_GT(moves, 0);
}

TEST(PhotoScreen, HomeLeavesForTheTitleAtOnceWithoutStoppingEffects) {
    Harness h;
    h.start();
    openPhotoScreen(h);
    h->advance(1);
    int clicks = h.soundCount("effect", "play", "button.mp3");
    h->tap("homeButton");
    EXPECT_EQ(h->sceneName(), "Splash");  // no fade
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), clicks + 1);
    EXPECT_EQ(h.soundCount("effect", "stop-all"), 0);
    // The scene index is 1 on the photo screen and goes back to 0 with the title.
    EXPECT_EQ(GameState::live().nav.indexScene, 0);
}

}  // namespace
