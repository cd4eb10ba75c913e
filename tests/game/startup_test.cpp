#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "game/GameState.h"
#include "support/Harness.h"

namespace {

// Gives back the path of an existing, empty folder. Removing it afterwards is left to the caller.
std::string freshDir(const std::string& name) {
    // Named per process: other builds may run the same test at the same time.
    auto dir = std::filesystem::temp_directory_path() /
               ("pancake-test-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(Startup, FirstRunWritesItsKeysInOrderThenClearsTheVideoUnlocks) {
    Harness h;
    h.start();
    auto keys = h.storedKeysWritten();
    // Three single keys plus thirty unlock keys make 33. The assert also guards the indexing
    // below, which runs up to keys[32].
    ASSERT_GE(keys.size(), 33u);
    EXPECT_EQ(keys[0], "getPosterTurnIndex");
    EXPECT_EQ(keys[1], "isSound");
    EXPECT_EQ(keys[2], "isFirstTime");
    // The unlock keys follow directly on the first three: i = 1 reads keys[3] and i = 30 reads
    // keys[32].
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(keys[2 + i], "V4VC_PlayVideo" + std::to_string(i));
    auto& store = eng::Store::instance();
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 1);
    EXPECT_TRUE(store.getBool("isSound"));
    EXPECT_TRUE(store.getBool("isFirstTime"));
    EXPECT_EQ(h->sceneName(), "Splash");
    EXPECT_TRUE(eng::AudioEngine::instance().isBackgroundMusicPlaying());
}

TEST(Startup, SecondRunKeepsWhatThePlayerChangedAndClearsUnlocksAgain) {
    std::string dir = freshDir("second-run");
    // The data folder as given on the command line: absolute, or relative to where it started.
    std::string relative = "pancake-test-relative-" + std::to_string(getpid());
    for (const std::string& given : {dir, relative}) {
        SCOPED_TRACE(given);
        std::filesystem::remove_all(given);
        {
            GameOptions o;
            o.dataDir = given;
            Harness first(o);
            first.start();
            eng::Store::instance().setBool("isSound", false);
            eng::Store::instance().setInt("getPosterTurnIndex", 4);
            eng::Store::instance().setBool("V4VC_PlayVideo7", true);
            eng::Store::instance().setBool("V4VC_PlayVideo31", true);
        }
        {
            GameOptions o;
            o.dataDir = given;
            Harness second(o);
            second.start();
            auto& store = eng::Store::instance();
            EXPECT_FALSE(store.getBool("isSound"));
            EXPECT_EQ(store.getInt("getPosterTurnIndex"), 4);
            EXPECT_FALSE(store.getBool("V4VC_PlayVideo7"));
            // Only 1..30 belong to the decoration items.
            EXPECT_TRUE(store.getBool("V4VC_PlayVideo31"));
            // Muted: the title screen does not start the music.
            EXPECT_FALSE(eng::AudioEngine::instance().isBackgroundMusicPlaying());
            for (auto& e : second->trace().eventsOf("log"))
                EXPECT_EQ(e.field("text").find("damaged"), std::string::npos) << e.field("text");
        }
        // Once the run has ended: its start writes the store on a thread of its own.
        std::filesystem::remove_all(given);
    }
}

TEST(Startup, OrientationComesFromTheVisibleSize) {
    struct Case {
        int w, h, orientation;
    } cases[] = {{1024, 768, 1}, {768, 1024, 2}, {800, 800, 2}, {801, 800, 1}};
    for (const auto& c : cases) {
        GameOptions o;
        o.width = c.w;
        o.height = c.h;
        Harness h(o);
        h.start();
        EXPECT_EQ(GameState::live().nav.deviceOrientation, c.orientation) << c.w << "x" << c.h;
        auto logs = h->trace().eventsOf("log");
        bool logged = false;
        for (auto& e : logs)
            logged |= e.field("text") == (c.orientation == 1 ? "Landscape" : "Portrait");
        EXPECT_TRUE(logged);
    }
}

TEST(Startup, ForegroundResumesTheMusicOnlyWithSoundOn) {
    // The host may report the background more than once before it comes back.
    for (int backgrounds : {1, 2, 3})
        for (bool soundOn : {true, false}) {
            SCOPED_TRACE(std::to_string(backgrounds) + (soundOn ? " sound on" : " sound off"));
            Harness h;
            h.start();
            // Written straight to the store after start, so it replaces the value the first run
            // has put there and is what applies when the game comes back.
            eng::Store::instance().setBool("isSound", soundOn);
            // Only one foreground follows, however many backgrounds came before it, and it must
            // lead to a single resume.
            for (int i = 0; i < backgrounds; ++i) h->background();
            EXPECT_FALSE(eng::AudioEngine::instance().isBackgroundMusicPlaying());
            EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
            int plays = h.soundCount("music", "play", "background4_pancake.mp3");
            h->foreground();
            EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
            EXPECT_EQ(eng::AudioEngine::instance().isBackgroundMusicPlaying(), soundOn);
            // Back where it was paused, not from the beginning.
            EXPECT_EQ(h.soundCount("music", "play", "background4_pancake.mp3"), plays);
            EXPECT_EQ(h.soundCount("music", "resume"), soundOn ? 1 : 0);
        }
}

TEST(Navigation, EveryOperationButThePhotoScreenClearsUnusedTextures) {
    struct Case {
        const char* operation;
        const char* scene;
        bool clears;
    } cases[] = {{"onSplash", "Splash", true},
                 {"onPancake_Level1", "Pancake_Level1", true},
                 {"onPancake_Level2", "Pancake_Level2", true},
                 {"onDecoration", "Decoration", true},
                 {"onLastScreen", "LastScreen", false}};
    for (const auto& c : cases) {
        Harness h;
        h.start();
        // The test keeps no reference of its own to this texture, so the cache can treat it as
        // unused. It goes in after start and before the change of scene, so that the operation
        // under test decides its fate.
        eng::TextureCache::instance().addTexture("sentinel", eng::Texture::createEmpty(2, 2));
        h.enter(c.operation);
        EXPECT_EQ(h->sceneName(), c.scene);
        EXPECT_EQ(eng::TextureCache::instance().find("sentinel") == nullptr, c.clears)
            << c.operation;
    }
}

// The title comes back after every round: none of its pictures (the loading screen's, gone
// long before the round started, included) is read again.
TEST(Navigation, TheTitleReadsNoPictureAgainAfterARound) {
    Harness h;
    h.start();
    h->advance(15);  // past the loading screen and the entrance
    EXPECT_NE(eng::TextureCache::instance().find("black_screen.png"), nullptr)
        << "the pop-ups' dim is read with the title, ahead of the first pop-up";
    for (const char* operation :
         {"onPancake_Level1", "onPancake_Level2", "onDecoration", "onLastScreen", "onSplash"}) {
        h.enter(operation);
        // A pop-up on every screen, with its full-screen dim, closed again.
        EXPECT_NE(eng::Sprite::create("black_screen.png"), nullptr);
    }
    EXPECT_EQ(h->sceneName(), "Splash");
    EXPECT_EQ(eng::TextureCache::instance().repeatedFileLoads(), 0);
}

TEST(Navigation, GameplayScenesFadeInHalfASecondAndMarkTheLevel) {
    Harness h;
    h.start();
    h->gotoScreen("onPancake_Level1");
    h->advance(0.45);
    EXPECT_EQ(h->sceneName(), "Pancake_Level1");  // the fade carries the new scene's name
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    h->advance(0.1);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    EXPECT_EQ(GameState::live().nav.indexScene, 1);
    EXPECT_EQ(GameState::live().nav.LevelNumber, 1);
}

}  // namespace
