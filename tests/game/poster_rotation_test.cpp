#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/Image.h"
#include "engine/PictureWriter.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "support/OnlineGame.h"

namespace {

// A phone's writable directory that outlives one run of the game.
struct PhoneStorage {
    std::string path;
    PhoneStorage() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pancake-phone-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern already holds the real
        // directory name when it is copied into path.
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~PhoneStorage() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // Tests declare the PhoneStorage before their OnlineGame, so the game is destroyed before
        // its directory is removed.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Colour {
    unsigned char r, g, b;
};
// The five colours must stay distinct, and differ from the black that savedPosterColour returns on
// failure, or a wrong poster could pass for the right one.
constexpr Colour kTurnColours[5] = {
    {220, 40, 40}, {40, 200, 60}, {40, 80, 220}, {230, 200, 30}, {150, 60, 200}};

const std::vector<std::string> kLinks = {
    "https://store.example/one", "https://store.example/two", "https://store.example/three",
    "https://store.example/four", "https://store.example/five"};

std::string picturePath(int turn) {
    return "/poster" + std::to_string(turn) + ".png";
}

// A banner feed whose turn N shows a 72 x 96 poster of colour N.
void servePosters(FeedServer& server, const std::vector<std::string>& links = kLinks) {
    server.setDocument(FeedServer::kBanner, bannerDocument(links));
    for (int turn = 1; turn <= 5; ++turn) {
        const Colour& c = kTurnColours[turn - 1];
        server.setPicture(picturePath(turn), FeedServer::png(72, 96, c.r, c.g, c.b));
    }
}

// Red, green and blue in the middle of a premultiplied texture or a straight RGBA picture.
Colour middleOf(const std::vector<unsigned char>& rgba, int w, int h) {
    // Four bytes a pixel, rows stored one after another: for a 72 x 96 picture the index is (48 *
    // 72 + 36) * 4 = 13968.
    size_t at = (size_t(h / 2) * w + w / 2) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
}

// Exact match without tolerance, so drawing, scaling and saving must all leave a flat colour
// unchanged.
bool sameColour(Colour a, Colour b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The saved poster, once the picture writer has written it.
Colour savedPosterColour(const std::string& dir, int turn) {
    eng::PictureWriter::instance().waitIdle();
    eng::Image image;
    if (!image.initWithFile(dir + "/webPoster" + std::to_string(turn) + ".png")) return {0, 0, 0};
    return middleOf(image.rgba(), image.width(), image.height());
}

Colour shownPosterColour() {
    // Needs a poster on the title; callers assert that poster() is not null first.
    auto texture = OnlineGame::poster()->getPoster()->getTexture();
    return middleOf(texture->pixels(), texture->pixelsWide(), texture->pixelsHigh());
}

// One run of the game on the phone: the title poster is shown and stands after its entrance.
void startAndShowPoster(OnlineGame& g, const PhoneStorage& phone, int w = 768, int h = 1024) {
    GameOptions options;
    options.dataDir = phone.path;
    options.width = w;
    options.height = h;
    g.start(options);
    g.settle();
    // Covers the whole 0.8 s entrance, by the end of which the picture has also been written to
    // the phone's directory.
    g->advance(0.8);
}

void closePoster(OnlineGame& g) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(g->tap("posterCloseButton"));
    g->advance(1.1);
    ASSERT_EQ(OnlineGame::poster(), nullptr);
}

TEST(PosterRotation, FiveStartsShowTheFivePostersAndTheSixthShowsTheFirstFromItsFile) {
    PhoneStorage phone;
    OnlineGame g;
    servePosters(g.server);
    for (int start = 1; start <= 6; ++start) {
        int turn = start == 6 ? 1 : start;
        startAndShowPoster(g, phone);
        RingAlert* poster = OnlineGame::poster();
        ASSERT_NE(poster, nullptr) << "start " << start;
        EXPECT_EQ(poster->turn(), turn);
        EXPECT_TRUE(poster->getPoster()->isVisible());
        EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 1);
        EXPECT_TRUE(sameColour(shownPosterColour(), kTurnColours[turn - 1])) << "start " << start;
        // Each picture is downloaded once; the sixth start reuses the first file.
        EXPECT_EQ(g.server.requests(picturePath(turn)), 1) << "start " << start;
        EXPECT_TRUE(sameColour(savedPosterColour(phone.path, turn), kTurnColours[turn - 1]));

        closePoster(g);
        auto& store = eng::Store::instance();
        EXPECT_TRUE(store.getBool("isWebPosterLoadedInCache" + std::to_string(turn)));
        EXPECT_EQ(store.getInt("lastPosterWas"), turn);
        EXPECT_EQ(store.getInt("getPosterTurnIndex"), turn == 5 ? 1 : turn + 1);
        EXPECT_EQ(store.getString("webPosterGameLink" + std::to_string(turn)), kLinks[turn - 1]);
    }
}

TEST(PosterRotation, AStoredTurnOutsideOneToFiveReadsAsTheFirst) {
    for (int stored : {0, -3, 6, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(stored);
        PhoneStorage phone;
        eng::Store earlier;
        earlier.open(phone.path);  // a settings file from an earlier run
        earlier.setBool("isFirstTime", true);
        earlier.setInt("getPosterTurnIndex", stored);
        OnlineGame g;
        servePosters(g.server);
        startAndShowPoster(g, phone);
        auto& store = eng::Store::instance();
        ASSERT_NE(OnlineGame::poster(), nullptr);
        EXPECT_EQ(OnlineGame::poster()->turn(), 1);
        EXPECT_TRUE(sameColour(shownPosterColour(), kTurnColours[0]));
        int writes = store.writeCount();
        closePoster(g);
        EXPECT_EQ(store.writeCount(), writes + 1);  // the three keys of the close in one write
        EXPECT_EQ(store.getInt("getPosterTurnIndex"), 2);
        EXPECT_EQ(store.getInt("lastPosterWas"), 1);
    }
}

TEST(PosterCache, ThePictureIsDownloadedAgainUnlessItsLinkIsUnchangedAndItWasClosed) {
    const Colour kNew = {20, 20, 20};
    struct Case {
        const char* name;
        bool closedBefore;
        bool linkChanged;
        bool fileLost;
        bool downloads;
    } cases[] = {
        {"unchanged link, closed before", true, false, false, false},
        {"changed link", true, true, false, true},
        {"never closed", false, false, false, true},
        {"saved file lost", true, false, true, true},
    };
    for (const auto& c : cases) {
        PhoneStorage phone;
        OnlineGame g;
        servePosters(g.server);
        startAndShowPoster(g, phone);
        if (c.closedBefore) closePoster(g);
        eng::Store::instance().setInt("getPosterTurnIndex", 1);  // the same turn again
        if (c.fileLost) {
            // The picture is saved on the writer's worker: lost once it has landed.
            eng::PictureWriter::instance().waitIdle();
            std::filesystem::remove(phone.path + "/webPoster1.png");
        }
        if (c.linkChanged) {
            std::vector<std::string> links = kLinks;
            links[0] = "https://store.example/one-sequel";
            servePosters(g.server, links);
        }
        g.server.setPicture(picturePath(1), FeedServer::png(72, 96, kNew.r, kNew.g, kNew.b));

        startAndShowPoster(g, phone);
        ASSERT_NE(OnlineGame::poster(), nullptr) << c.name;
        EXPECT_EQ(g.server.requests(picturePath(1)), c.downloads ? 2 : 1) << c.name;
        Colour expected = c.downloads ? kNew : kTurnColours[0];
        EXPECT_TRUE(sameColour(shownPosterColour(), expected)) << c.name;
        EXPECT_TRUE(sameColour(savedPosterColour(phone.path, 1), expected)) << c.name;
        std::string link = eng::Store::instance().getString("webPosterGameLink1");
        EXPECT_EQ(link, c.linkChanged ? "https://store.example/one-sequel" : kLinks[0]) << c.name;
    }
}

// A quick child closes the poster before it has settled: the picture is kept all the same, so
// the flag that says it is kept never names a missing file.
TEST(PosterCache, APosterClosedDuringItsEntranceIsStillSaved) {
    PhoneStorage phone;
    OnlineGame g;
    servePosters(g.server);
    GameOptions options;
    options.dataDir = phone.path;
    g.start(options);
    ASSERT_TRUE(g.runUntilAsked(picturePath(1)));
    ASSERT_TRUE(g->waitNetwork(5));
    g->advance(0.5);  // 0.5 s into its 0.8 s entrance
    RingAlert* poster = OnlineGame::poster();
    ASSERT_NE(poster, nullptr);
    ASSERT_TRUE(poster->getPoster()->isVisible());
    // Without this check the file found after closing might have been written by the finished
    // entrance, and the test would prove nothing about an early close.
    ASSERT_FALSE(std::filesystem::exists(phone.path + "/webPoster1.png")) << "already settled";
    closePoster(g);

    auto& store = eng::Store::instance();
    EXPECT_TRUE(store.getBool("isWebPosterLoadedInCache1"));
    EXPECT_TRUE(sameColour(savedPosterColour(phone.path, 1), kTurnColours[0]));

    // The next time this turn comes, the saved picture is shown without a download.
    store.setInt("getPosterTurnIndex", 1);
    startAndShowPoster(g, phone);
    ASSERT_NE(OnlineGame::poster(), nullptr);
    EXPECT_EQ(g.server.requests(picturePath(1)), 1);
    EXPECT_TRUE(sameColour(shownPosterColour(), kTurnColours[0]));
}

TEST(PosterCache, ASavedPosterLooksAsItDidWhenItWasDownloaded) {
    // On a screen twice the design size the poster is drawn, and saved, at scale 2.
    PhoneStorage phone;
    OnlineGame g;
    servePosters(g.server);
    startAndShowPoster(g, phone, 1536, 2048);
    RingAlert* downloaded = OnlineGame::poster();
    ASSERT_NE(downloaded, nullptr);
    eng::Rect posterBox = downloaded->getPoster()->getWorldBoundingBox();
    eng::Rect closeBox = downloaded->getCloseButton()->getWorldBoundingBox();
    EXPECT_EQ(posterBox.size, eng::Size(144, 192));
    eng::Image saved;
    eng::PictureWriter::instance().waitIdle();
    ASSERT_TRUE(saved.initWithFile(phone.path + "/webPoster1.png"));
    EXPECT_EQ(saved.width(), 144);
    closePoster(g);

    eng::Store::instance().setInt("getPosterTurnIndex", 1);
    startAndShowPoster(g, phone, 1536, 2048);
    RingAlert* fromFile = OnlineGame::poster();
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(g.server.requests(picturePath(1)), 1);
    EXPECT_EQ(fromFile->getPoster()->getWorldBoundingBox(), posterBox);
    EXPECT_EQ(fromFile->getCloseButton()->getWorldBoundingBox(), closeBox);
}

}  // namespace
