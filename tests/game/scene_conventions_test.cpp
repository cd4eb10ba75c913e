/*
 * Drives whole scenes through a Harness and checks the behaviour they share: the fold-out bar, the
 * sound button, the back key, the store page and the banner row. Each test starts the game, enters
 * a screen by its operation name, acts by tap, key or a direct call on the layer, then compares
 * nodes, recorded sound and host calls, the Store and GameState. The recordings grow for the whole
 * run of a Harness, so tests take a count before an action or clear the calls first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Store.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/MenuItemImage.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "scenes/common/GameScene.h"
#include "support/Harness.h"

namespace {

// The cast gives null both for a missing node and for one that is not a menu item, so callers
// assert before they use the result.
eng::MenuItemImage* item(Harness& h, const std::string& name) {
    return dynamic_cast<eng::MenuItemImage*>(h->find(name));
}

TEST(MenuBar, FoldsOutInAFifthOfASecondWithTheButtonsDisabledMeanwhile) {
    Harness h;
    h.start();
    h.enter("onPancake_Level1");
    float sx = 1;  // 768 wide
    ASSERT_NE(h->find("menuToggle"), nullptr);
    EXPECT_EQ(h->find("homeButton"), nullptr);  // folded: hidden
    h->tap("menuToggle");
    // The pointers are fetched while the bar is open and kept: once it folds, find no longer
    // returns the hidden buttons, yet their visibility and position are still read below.
    auto* home = item(h, "homeButton");
    auto* sound = item(h, "soundButton");
    auto* toggle = item(h, "menuToggle");
    ASSERT_TRUE(home && sound && toggle);
    // Checked before the clock is advanced, while the slide is still under way.
    EXPECT_FALSE(home->isEnabled());
    EXPECT_FALSE(sound->isEnabled());
    EXPECT_FALSE(toggle->isEnabled());
    h->advance(0.2);
    EXPECT_NEAR(home->getPositionX(), 178 * sx, 0.01);
    EXPECT_NEAR(sound->getPositionX(), 288 * sx, 0.01);
    EXPECT_TRUE(home->isEnabled() && sound->isEnabled() && toggle->isEnabled());
    // Folding back hides them again once they are home.
    h->tap("menuToggle");
    // The two waits straddle the 0.2 s fold: at 0.15 s the button is still sliding and visible, at
    // 0.25 s it is hidden and back at 68.
    h->advance(0.15);
    EXPECT_TRUE(home->isVisible());
    h->advance(0.1);
    EXPECT_FALSE(home->isVisible());
    EXPECT_NEAR(home->getPositionX(), 68 * sx, 0.01);
}

TEST(MenuBar, APictureMissingFromTheBarLeavesTheToggleWorking) {
    // Every resource but the home and sound buttons' pictures.
    auto dir = std::filesystem::temp_directory_path() /
               ("pancake-partial-assets-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, since create_symlink throws
    // when the link already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A relative link target is resolved from the link's own folder, so the resource path has to
    // be absolute.
    auto all = std::filesystem::absolute(PANCAKE_RESOURCES);
    for (const auto& entry : std::filesystem::directory_iterator(all)) {
        std::string name = entry.path().filename().string();
        if (name != "BT_Home.png" && name != "BT_Sound.png")
            std::filesystem::create_symlink(entry.path(), dir / name);
    }
    {
        // The Harness lives in this inner block so that it is gone before the folder it reads from
        // is deleted.
        GameOptions o;
        o.resourceDir = dir.string();
        Harness h(o);
        h.start();
        h.enter("onPancake_Level1");
        // Unfolds, folds and unfolds again. Each 0.3 s wait outlasts the 0.2 s slide, so a toggle
        // left disabled by the absent buttons would show up at the next tap.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(h->tap("menuToggle"));
            h->advance(0.3);
        }
        auto* toggle = item(h, "menuToggle");
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_EQ(h->sceneName(), "Pancake_Level1");
    }
    // This deletes the links only; remove_all does not follow them into the real resources.
    std::filesystem::remove_all(dir);
}

TEST(SoundButton, TitleMutesOnlyMusicCookingSilencesBoth) {
    {
        Harness h;
        auto& audio = eng::AudioEngine::instance();
        h.start(14.6);  // the title's buttons wake up and land 4 s after its 10 s of loading
        ASSERT_TRUE(h->tap("soundButton"));
        EXPECT_FALSE(eng::Store::instance().getBool("isSound"));
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
        h->advance(0.5);
        h->tap("soundButton");  // on again: the title starts the music from the beginning
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        // One play comes from start-up and one from switching the sound on again.
        EXPECT_EQ(h.soundCount("music", "play", Settings::kBackgroundMusic), 2);
    }
    {
        Harness h;
        auto& audio = eng::AudioEngine::instance();
        h.start();
        h.enter("onPancake_Level2");
        h->tap("menuToggle");
        h->advance(0.3);
        h->tap("soundButton");
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
        h->advance(0.5);
        // Counted after muting, so the plays from start-up and from entering the scene do not blur
        // the comparison below.
        int plays = h.soundCount("music", "play", Settings::kBackgroundMusic);
        h->tap("soundButton");  // on again: resumed, not restarted
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
        EXPECT_EQ(h.soundCount("music", "play", Settings::kBackgroundMusic), plays);
        EXPECT_EQ(h.soundCount("music", "resume"), 1);
    }
}

TEST(SoundButton, ThePhotoScreenResumesWithoutTheRestartCheck) {
    Harness h;
    auto& audio = eng::AudioEngine::instance();
    h.start();
    h.enter("onLastScreen");
    auto* photo = screenLayer<GameScene>();
    ASSERT_NE(photo, nullptr);
    // The handler is called directly on the layer, so no button has to be on screen or reachable.
    photo->onSound();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    EXPECT_FALSE(eng::Store::instance().getBool("isSound"));
    audio.stopBackgroundMusic();  // nothing left to resume
    int plays = h.soundCount("music", "play", Settings::kBackgroundMusic);
    photo->onSound();
    EXPECT_TRUE(eng::Store::instance().getBool("isSound"));
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
    // The resume is still requested and recorded, although the music was stopped and there was
    // nothing to bring back.
    EXPECT_EQ(h.soundCount("music", "resume"), 1);
    // Unlike the cooking scenes it does not start the music again when resuming found none.
    EXPECT_EQ(h.soundCount("music", "play", Settings::kBackgroundMusic), plays);
}

TEST(BackKey, OpensTheExitAlertInACookingSceneButNotWhileAPopUpIsOpen) {
    Harness h;
    h.start();
    h.enter("onPancake_Level1");
    h->key();
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 51);
    int alerts = 0;
    h->key();  // the menu is disabled while the alert is up
    // Counts every match in the scene, because a lookup by name could not tell one alert from two
    // stacked ones.
    eng::Director::getInstance()->getCurrentScene()->forEachDescendant(
        [&](eng::Node* n) { alerts += n->getName() == "ringAlertExtra"; });
    EXPECT_EQ(alerts, 1);
}

TEST(MoreGames, OpensTheStoreSearchPageUntilTheListIsComplete) {
    GameOptions o;
    // The feed points at the local machine, so the list stays incomplete until the test sets the
    // flag itself.
    o.feed = "http://127.0.0.1:9";
    Harness h(o);
    h.start();
    h.enter("onDecoration");
    auto* layer = screenLayer<GameScene>();
    ASSERT_NE(layer, nullptr);
    layer->onMoreGame();
    auto urls = h.urlsOpened();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls.back(), Settings::kPublisherSearchPage);
    GameState::live().feed.isLoadMoreGames = true;
    layer->onMoreGame();
    // The total is still the one address from the first call, so the second call opened none.
    EXPECT_EQ(h.urlsOpened().size(), 1u);  // the list opened instead
    EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, 200);
    EXPECT_NE(layer->getChildByTag(1001), nullptr);
}

TEST(Banners, EachSceneSetsItsBannerRowAndPreparesItsInterstitial) {
    struct Case {
        const char* operation;
        const char* hostCall;
        bool adManage;
        const char* interstitial;
    } cases[] = {{"onPancake_Level1", "showAd", false, "loadAdmob"},
                 {"onPancake_Level2", "showAd", false, "loadChartboost"},
                 {"onDecoration", "showAd", false, "loadAdmob"},
                 {"onLastScreen", "hideAd", true, nullptr}};
    for (const auto& c : cases) {
        Harness h;
        h.start();
        // Drops the calls made during start-up, so that the front of the list is the first call
        // the new screen makes.
        h->host().clearCalls();
        h->gotoScreen(c.operation);
        h->frame();
        auto calls = h->host().calls();
        ASSERT_FALSE(calls.empty()) << c.operation;
        EXPECT_EQ(calls.front().method, c.hostCall) << c.operation;
        EXPECT_EQ(GameState::live().banners.AdManage, c.adManage) << c.operation;
        // A null entry only skips this check; it does not assert that the photo screen loads no
        // interstitial.
        if (c.interstitial) {
            EXPECT_EQ(h.hostCount(c.interstitial), 1) << c.operation;
        }
        auto* layer = screenLayer();
        auto* banner = layer->getChildByTag(500);
        ASSERT_NE(banner, nullptr) << c.operation;
        EXPECT_EQ(banner->getLocalZOrder(), 105);
    }
}

}  // namespace
