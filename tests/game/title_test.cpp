/*
 * Runs the title screen from launch through loading and the flying-in entrance to the moment it
 * wakes up, then repeats parts of that against a small loopback server offering one game's icon.
 * Tests step the game's clock by hand and judge the result from scene nodes, the trace, the live
 * GameState and the harness's record of opened URLs. Times are seconds since the start: loading
 * ends at 10 and play wakes at about 14, so most tests stop just before or after one of these.
 * Server answers do not follow that clock, so the icon tests let them in through settle() or
 * untilIconAsked() before they check anything.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/MainQueue.h"
#include "engine/Texture.h"
#include "engine/ui/Menu.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "scenes/title/Splash.h"
#include "support/Harness.h"

namespace {

Splash* splash() {
    return screenLayer<Splash>();
}

// Trace times at which this file started playing, in trace order. The list is empty when it never
// played, so callers assert the size before they index it.
std::vector<double> timesOf(Harness& h, const std::string& file) {
    std::vector<double> out;
    for (auto& e : h->trace().eventsOf("sound"))
        if (e.field("action") == "play" && e.field("file") == file) out.push_back(e.t);
    return out;
}

TEST(TitleLoading, EndsOnTheThousandthTickOfItsClockAfterTenSeconds) {
    Harness h;
    // A thousand ticks in ten seconds make one per 10 ms, so 9.95 s is about five ticks short of
    // the end and the 0.05 s below completes them.
    h.start(9.95);
    ASSERT_NE(splash(), nullptr);
    EXPECT_LT(splash()->progressCounter(), 1000);
    EXPECT_NE(h->find("loadingLayer"), nullptr);
    auto* bar = h->find("progressBar");  // inside a bar back of scale 0: never seen
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getWorldBoundingBox().size.width, 0);
    h->advance(0.05);
    EXPECT_EQ(splash()->progressCounter(), 1000);
    EXPECT_EQ(h->find("loadingLayer"), nullptr);
    h->advance(1);
    EXPECT_EQ(splash()->progressCounter(), 1000);  // the clock is gone
}

TEST(TitleLoading, PlaysItsSeventeenStepSoundTrack) {
    Harness h;
    h.start(9.5);
    // The four counts in this test add up to the seventeen steps: 9 + 1 + 6 + 1. The last sound
    // falls at 8.1 s, well inside the 9.5 s run.
    EXPECT_EQ(timesOf(h, "main panel tap.mp3").size(), 9u);
    auto cake = timesOf(h, "cake_tap.mp3");
    ASSERT_EQ(cake.size(), 1u);
    // 8 * 0.41 + 0.4 = 3.68 s. A sound can start only on a frame, hence the tolerance of one frame
    // at 60 a second.
    EXPECT_NEAR(cake[0], 8 * 0.41 + 0.4, 1.0 / 60);
    EXPECT_EQ(timesOf(h, "item go woosh.mp3").size(), 6u);
    auto jump = timesOf(h, "Char_jump.mp3");
    ASSERT_EQ(jump.size(), 1u);
    EXPECT_NEAR(jump[0], 9.17 - 1.07, 1.0 / 60);
}

TEST(TitleEntrance, NothingAnswersBeforeItEnds) {
    Harness h;
    h.start(5);
    h->key();
    h->tap(h->designPoint(390, 130));  // where the play button waits at scale 0
    // Two seconds would be enough for a play tap to change the scene, so still being on Splash
    // shows that the tap was ignored and not merely slow.
    h->advance(2);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(h->sceneName(), "Splash");
    EXPECT_FALSE(splash()->isPlayEnabled());
    h->advance(6.9);  // 13.9 s: still waking up
    h->key();
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
}

TEST(TitleEntrance, FoodArrivesInItsOrderEachWithItsWhoosh) {
    Harness h;
    h.start(10.2);
    // By 10.2 s two whooshes have sounded, both at 10.0; by 11.7 s the ones at 11.0 and 11.5 have
    // followed.
    auto whoosh = timesOf(h, "whoo_came.mp3");
    ASSERT_EQ(whoosh.size(), 2u);
    h->advance(1.5);
    whoosh = timesOf(h, "whoo_came.mp3");
    ASSERT_EQ(whoosh.size(), 4u);
    double loaded = whoosh[0];
    EXPECT_NEAR(loaded, 10.0, 1.0 / 60);
    // The tolerance is far below a frame: the first two must start on the very same one.
    EXPECT_NEAR(whoosh[1], loaded, 1e-9);
    EXPECT_NEAR(whoosh[2], loaded + 1, 1.0 / 60);
    EXPECT_NEAR(whoosh[3], loaded + 1.5, 1.0 / 60);
    h->advance(1.1);
    eng::Vec2 food4 = h->find("food4")->getPosition();
    EXPECT_NEAR(food4.x, 673, 0.01);
    EXPECT_NEAR(food4.y, 469, 0.01);
}

TEST(TitleEntrance, PlayWakesUpFourSecondsAfterLoadingAndLeadsToTheBatterLevel) {
    Harness h;
    // 13.95 s and 14.05 s bracket the wake-up, ten seconds of loading plus four of entrance.
    h.start(13.95);
    EXPECT_FALSE(splash()->isPlayEnabled());
    h->advance(0.1);
    ASSERT_TRUE(splash()->isPlayEnabled());
    EXPECT_NEAR(h->find("playButton")->getScale(), 1, 0.11);
    ASSERT_TRUE(h->tap("playButton"));
    // The flag drops with the tap itself, while the title is still on screen; the scene changes
    // one to two seconds later. The icon test that clears isSplash by hand relies on this gap.
    EXPECT_FALSE(GameState::live().nav.isSplash);
    h->advance(2);
    auto scenes = h->trace().eventsOf("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().field("name"), "Pancake_Level1");
    EXPECT_GT(scenes.back().t, 15.0);
    EXPECT_LT(scenes.back().t, 16.0);
}

TEST(TitleEntrance, InfoButtonIsInvisibleAtFirstButAlreadyTappable) {
    Harness h;
    h.start(10.5);
    auto* info = h->find("infoButton");
    ASSERT_NE(info, nullptr);
    // Checked before the tap, so that the alert below proves a button at opacity 0 can answer.
    EXPECT_EQ(info->getOpacity(), 0);
    splash()->TouchStatus(true);  // a pop-up closing early hands touches back
    h->tap("infoButton");
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 4);
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
}

TEST(TitleBackKey, OpensTheTitleExitAlertOnceAwake) {
    Harness h;
    // Only 0.2 s later than the last key press of NothingAnswersBeforeItEnds, which had no effect
    // at 13.9 s.
    h.start(14.1);
    h->key();
    EXPECT_EQ(h.hostCount("isAvailAd"), 1);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 51);
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
}

TEST(TitleMoreGames, OfflineOrWithoutACompleteListOpensTheStoreSearchPage) {
    Harness h;
    h.start(14.6);  // the button has bounced onto the screen
    ASSERT_TRUE(h->tap("moreGamesButton"));
    ASSERT_EQ(h.urlsOpened().size(), 1u);
    EXPECT_EQ(h.urlsOpened()[0], Settings::kPublisherSearchPage);
    // Works without any wait: opening the search page leaves the title's touches on.
    h->tap("rateButton");
    EXPECT_EQ(h.urlsOpened().back(), Settings::kStoreDetailsPage);
}

// A small single-game feed on loopback.
class SingleGameServer {
  public:
    // The first entry is a decoy. Its icon has no handler here, so a game that picked it would
    // never raise iconRequests.
    std::string document =
        R"({"singlegame":[{"icon":"{BASE}/old.png","ituneslink":"old"},)"
        R"({"icon":"{BASE}/icon.png","ituneslink":"https://store.example/new"}]})";
    int documentStatus = 200;
    // Atomic because the handlers run on the server's threads while the test reads and sets these.
    // The document and its status are plain members, so tests set them before the game starts.
    std::atomic<int> documentRequests{0}, iconRequests{0};
    std::atomic<bool> holdIcon{false};

    SingleGameServer() {
        server_.Get("/webservice/api/singlegame/35", [this](const auto&, auto& res) {
            ++documentRequests;
            std::string body = document;
            // Filled in for each request, since the port is not known until the server is bound.
            // The 6 is the length of the placeholder, and the loop ends because the address does
            // not contain it.
            for (size_t at; (at = body.find("{BASE}")) != std::string::npos;)
                body.replace(at, 6, base());
            res.status = documentStatus;
            res.set_content(body, "application/json");
        });
        server_.Get("/icon.png", [this](const auto&, auto& res) {
            // Counted before the wait, so a test can see that a request has arrived while its
            // answer is still held.
            ++iconRequests;
            while (holdIcon) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(iconBytes(), "image/png");
        });
        server_.set_keep_alive_max_count(1);  // close after each answer: a quick stop
        // Bound before the thread starts, so base() is valid as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SingleGameServer() {
        // A handler still looping on the hold would keep the server from finishing, and the join
        // below would hang.
        holdIcon = false;
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    static std::string iconBytes() {
        // Built once, on first use; initialising a local static is thread-safe, so concurrent
        // handlers can share it.
        static std::string bytes = [] {
            std::vector<unsigned char> rgba(8 * 8 * 4, 200);
            // One file per process: the tests run in parallel processes.
            std::string path = (std::filesystem::temp_directory_path() /
                                ("pancake-icon-test-" + std::to_string(getpid()) + ".png"))
                                   .string();
            eng::Image::savePNG(path, 8, 8, rgba.data());
            std::string png;
            {
                // The inner block closes the file before it is removed.
                std::ifstream f(path, std::ios::binary);
                png.assign(std::istreambuf_iterator<char>(f), {});
            }
            std::filesystem::remove(path);
            return png;
        }();
        return bytes;
    }
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// The server is declared before the harness, so it is destroyed after it and outlives the game
// that talks to it.
struct OnlineTitle {
    SingleGameServer server;
    std::unique_ptr<Harness> h;
    void start() {
        GameOptions o;
        o.feed = server.base();
        h = std::make_unique<Harness>(o);
        h->start();
    }
    static bool menuEnabled() {
        auto* menu = dynamic_cast<eng::Menu*>(splash()->getChildByName("titleMenu"));
        return menu && menu->isEnabled();
    }
    void settle() {
        // One round is not enough: the document's answer leads to the request for the icon. Five
        // rounds also move the game's clock by 0.5 s.
        for (int i = 0; i < 5; ++i) {
            (*h)->waitNetwork(30);
            (*h)->advance(0.1);
        }
    }
    // Lets the answers in, with the game's clock standing still, until the icon has been asked
    // for; false after a minute (a hang, not a slow machine).
    bool untilIconAsked() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server.iconRequests == 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Runs what the answers have queued on this thread without drawing a frame, which is
            // how the icon gets requested while the clock stands still.
            eng::MainQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST(NewGameIcon, ComesFromTheLastEntryOfTheSingleGameDocument) {
    OnlineTitle t;
    t.start();
    t.settle();
    EXPECT_EQ(t.server.documentRequests, 1);
    EXPECT_EQ(t.server.iconRequests, 1);
    EXPECT_TRUE(GameState::live().feed.isNewGameTextureLoaded);
    EXPECT_NE(GameState::live().feed.webNewGameTexture, nullptr);
    EXPECT_EQ(GameState::live().feed.webIconLink_Stable, "https://store.example/new");
    EXPECT_NE((*t.h)->find("newGameFrame"), nullptr);
    // Written byte for byte before it was read back.
    std::ifstream f((*t.h)->dataDir() + "/singlegame.json", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(written.find("/icon.png"), std::string::npos);
    EXPECT_EQ(written.find("{BASE}"), std::string::npos);
}

TEST(NewGameIcon, BadDocumentsShowNothing) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    } cases[] = {{"failure", R"({"singlegame":[{"icon":"{BASE}/icon.png"}]})", 500},
                 {"empty body", "", 200},
                 {"not JSON", "<html>down for maintenance</html>", 200},
                 {"wrong types", R"({"singlegame":{"icon":42}})", 200},
                 {"missing array", R"({"games":[]})", 200}};
    // The first case carries a usable entry, so the status 500 alone must reject it. A new server
    // and game per case keep the request count at one.
    for (const auto& c : cases) {
        OnlineTitle t;
        t.server.document = c.body;
        t.server.documentStatus = c.status;
        t.start();
        t.settle();
        EXPECT_EQ(t.server.documentRequests, 1) << c.name;
        EXPECT_FALSE(GameState::live().feed.isNewGameTextureLoaded) << c.name;
        EXPECT_EQ((*t.h)->find("newGameFrame"), nullptr) << c.name;
    }
}

// Here the title is still on screen but isSplash is false; AResponseAfterTheTitleWasLeftIsDropped
// covers the reverse. Either one must be enough to drop the picture.
TEST(NewGameIcon, APictureArrivingAfterPlayWasTappedIsDropped) {
    OnlineTitle t;
    t.server.holdIcon = true;
    t.start();
    ASSERT_TRUE(t.untilIconAsked());
    ASSERT_EQ(t.server.iconRequests, 1);
    GameState::live().nav.isSplash = false;  // what tapping play does
    t.server.holdIcon = false;
    t.settle();
    EXPECT_FALSE(GameState::live().feed.isNewGameTextureLoaded);
    EXPECT_EQ(GameState::live().feed.webNewGameTexture, nullptr);
}

// A pop-up that closes during the entrance hands the touches back early; the back key and the
// icon still wait for the play button.
TEST(NewGameIcon, TakesNoTapAndTheBackKeyNothingUntilPlayWakesUp) {
    OnlineTitle t;
    t.start();
    t.settle();
    ASSERT_TRUE(GameState::live().feed.isNewGameTextureLoaded);
    Harness& h = *t.h;
    // Settling has already used some game time, so the step is the difference to 11.0 and not a
    // fixed length.
    h->advance(11.0 - h->clock());  // loading is over, the pieces are flying in
    ASSERT_EQ(h->find("loadingLayer"), nullptr);
    GameState::live().popUp.RingIndex = 20;  // what a closing pop-up leaves for the title's poll
    h->advance(0.1);
    ASSERT_TRUE(OnlineTitle::menuEnabled());
    ASSERT_FALSE(splash()->isPlayEnabled());

    // True means a finger could reach the icon, not that it reacted; the checks after the wait
    // show that it did not.
    ASSERT_TRUE(h->tap("newGameFrame"));
    h->key();
    h->advance(0.5);
    EXPECT_TRUE(h.urlsOpened().empty());
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(h.hostCount("isAvailAd"), 0);
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), 0);

    h->advance(14.1 - h->clock());  // play is awake
    ASSERT_TRUE(splash()->isPlayEnabled());
    ASSERT_TRUE(h->tap("newGameFrame"));
    EXPECT_EQ(h.urlsOpened(), std::vector<std::string>{"https://store.example/new"});
    h->key();
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
}

TEST(NewGameIcon, ReturningToTheTitleShowsTheLoadedIconWithoutARequest) {
    OnlineTitle t;
    t.start();
    t.settle();
    ASSERT_TRUE(GameState::live().feed.isNewGameTextureLoaded);
    t.h->enter("onPancake_Level1");
    t.h->enter("onSplash");
    EXPECT_NE((*t.h)->find("newGameFrame"), nullptr);
    t.settle();
    // Both counts include the first visit, so staying at 1 means the second title used the texture
    // kept in GameState.
    EXPECT_EQ(t.server.documentRequests, 1);
    EXPECT_EQ(t.server.iconRequests, 1);
}

TEST(NewGameIcon, AResponseAfterTheTitleWasLeftIsDropped) {
    OnlineTitle t;
    t.server.holdIcon = true;
    t.start();
    ASSERT_TRUE(t.untilIconAsked());
    ASSERT_EQ(t.server.iconRequests, 1);
    t.h->enter("onPancake_Level1");  // the title screen is gone; isSplash is still true
    ASSERT_TRUE(GameState::live().nav.isSplash);
    t.server.holdIcon = false;
    t.settle();
    EXPECT_FALSE(GameState::live().feed.isNewGameTextureLoaded);
}

}  // namespace
