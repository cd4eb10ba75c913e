/*
 * Drives the game through its host bridge in both directions and checks what arrives. Calls coming
 * in go through the native entry points: those for ads and banners write process-wide flags at
 * once, while the reward, message, configuration and end calls are posted and take effect when the
 * main thread runs its next frame. Calls going out pass from AdmobHelper or Platform to the
 * installed host, whose record and trace the tests read back. Because the live state, flags, store
 * and platform are shared singletons, each test sets up its own harness before touching them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/HostCallService.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/NativeEntryPoints.h"
#include "game/Settings.h"
#include "hosts/desktop/DesktopHost.h"
#include "platform/jni/JniNames.h"
#include "support/Harness.h"

namespace {

// A host that has none of the game's methods.
class EmptyHost : public eng::HostCallService {
  public:
    // Plain int, so the bridge must be called from one thread while this host is installed.
    int asked = 0;
    bool callStatic(const std::string&, const std::string&, const std::string&,
                    const std::vector<eng::HostValue>&, eng::HostValue*) override {
        // False tells the caller that the method does not exist. The result slot stays unwritten,
        // so callers need a default of their own.
        ++asked;
        return false;
    }
};

TEST(HostBridge, RewardWithTheInitialIndexUnlocksVideoOne) {
    Harness h;
    h.start();
    // The reward call carries no video number. It unlocks whichever index the live state holds,
    // here 1, hence the key ending in 1.
    ASSERT_EQ(GameState::live().host.requestVideoItemIndex, 1);
    h->hostCalls("myCppFunction");
    EXPECT_FALSE(eng::Store::instance().getBool("V4VC_PlayVideo1"));  // posted, not yet run
    h->frame();
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo1"));
}

// The scheme is matched without regard to case, but the address is not trimmed, so a leading space
// gets it refused. A scheme with nothing after it is refused too.
TEST(HostBridge, OnlyWebAndStoreAddressesAreHandedOn) {
    Harness h;
    h.start();
    struct Case {
        const char* address;
        bool handedOn;
    } cases[] = {
        {"https://store.example/game", true},
        {"HTTP://store.example/game", true},
        {"market://details?id=com.example.game", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"file:///data/data/com.example/shared_prefs.xml", false},
        {"intent://scan#Intent;scheme=zxing;end", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {" https://store.example/leading-space", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Both counts run on across the loop, so each case is measured as a difference from its
        // own start.
        int hostBefore = h.hostCount("showMoreApps");
        size_t urlsBefore = h.urlsOpened().size();
        AdmobHelper::showMoreApps(c.address);
        eng::Platform::instance().openURL(c.address);
        // An accepted address makes one host call, from showMoreApps. It makes two opened URLs,
        // one through the host and one from openURL directly. A refused address adds nothing to
        // either.
        EXPECT_EQ(h.hostCount("showMoreApps") - hostBefore, c.handedOn ? 1 : 0) << c.address;
        // The desktop host opens what it is handed with the same service.
        EXPECT_EQ(h.urlsOpened().size() - urlsBefore, c.handedOn ? 2u : 0u) << c.address;
    }
}

TEST(HostBridge, FlagEntryPointsWriteTheirFlags) {
    Harness h;
    h.start();
    struct Case {
        const char* entry;
        bool isAvailAfter, bannerShowAfter;
    } cases[] = {{"AvailAd", true, false},
                 {"HideBannerAd", true, true},
                 {"NotAvailAd", false, true},
                 {"ShowBannerAd", false, false}};
    // The rows depend on their order: each call changes one flag and the other keeps its value
    // from the row before. HideBannerAd leaves IsBannerShow true and ShowBannerAd leaves it false.
    // No frame runs in between, as flags are written directly.
    for (const auto& c : cases) {
        ASSERT_TRUE(h->hostCalls(c.entry));
        EXPECT_EQ(HostFlags::process().isAvail.load(), c.isAvailAfter) << c.entry;
        EXPECT_EQ(HostFlags::process().IsBannerShow.load(), c.bannerShowAfter) << c.entry;
    }
}

TEST(HostBridge, MessageConfigurationAndEndArePostedToTheMainThread) {
    Harness h;
    h.start();
    h->hostCalls("myInternetMessage");
    h->hostCalls("initGameViaNative");
    // Still zero because the configuration call is only queued; the frame below runs it together
    // with the message.
    EXPECT_EQ(h.hostCount("loadApp"), 0);
    h->frame();
    auto boxes = h->trace().eventsOf("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].field("title"), "No Ad to show");
    EXPECT_EQ(boxes[0].field("text"), "");
    ASSERT_EQ(h.hostCount("loadApp"), 1);
    // The ad ids never reach the record in full.
    auto calls = h->host().calls();
    for (const auto& c : calls) {
        if (c.method != "loadApp") continue;
        for (const auto& a : c.args) EXPECT_EQ(a.find(Settings::kAdAppId), std::string::npos);
    }
    // Counting the matches keeps the check honest: with no loadApp event in the trace, the loop
    // would pass without comparing anything.
    int traced = 0;
    for (const auto& e : h->trace().eventsOf("host")) {
        if (e.field("method") != "loadApp") continue;
        ++traced;
        EXPECT_EQ(Trace::toJsonLine(e).find(Settings::kAdAppId), std::string::npos);
    }
    EXPECT_EQ(traced, 1);
    h->hostCalls("endGame");
    h->frame();
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

// The host's threads call in while the game runs its frames: every posted call runs once, on
// the main thread, and the flags end as the last calls left them.
TEST(HostBridge, EntryPointsCalledFromOtherThreadsWhileFramesRun) {
    Harness h;
    h.start();
    h.enter("onDecoration");  // its banner layer and item locks poll the flags every frame
    constexpr int kThreads = 4, kRounds = 150;
    const char* const kCalls[] = {"AvailAd",    "ShowBannerAd",      "myCppFunction",
                                  "NotAvailAd", "HideBannerAd",      "myInternetMessage",
                                  "AvailAd",    "initGameViaNative", "HideBannerAd"};
    // Each thread counts itself out after its last call, which tells the main thread when it may
    // stop running frames.
    std::atomic<int> running{kThreads};
    std::vector<std::thread> hostThreads;
    for (int t = 0; t < kThreads; ++t) {
        hostThreads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
                for (const char* call : kCalls) NativeEntryPoints::call(call);
            --running;
        });
    }
    int frames = 0;
    // Frames continue while any thread is still calling, and number at least ten even if the
    // threads finish early.
    while (running > 0 || frames < 10) {
        h->frame();
        ++frames;
    }
    for (auto& t : hostThreads) t.join();
    // Calls posted after the last loop frame emptied the queue are still waiting. With all threads
    // joined nothing more can arrive, so one frame is enough to run them.
    h->frame();

    // Each round makes the message call and the configuration call once, so 4 threads times 150
    // rounds gives 600 of each. A lost or repeated call changes the total.
    const size_t calls = size_t(kThreads) * kRounds;
    EXPECT_EQ(h->trace().eventsOf("msgbox").size(), calls);
    EXPECT_EQ(size_t(h.hostCount("loadApp")), calls);
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo1"));
    EXPECT_TRUE(
        HostFlags::process().isAvail.load());  // every thread ended on AvailAd ... HideBannerAd
    EXPECT_TRUE(HostFlags::process().IsBannerShow.load());
    EXPECT_EQ(h->sceneName(), "Decoration");
}

TEST(HostBridge, AMissingHostMethodIsANoOpAndMeansOffline) {
    Harness h;
    h.start();
    auto empty = std::make_shared<EmptyHost>();
    eng::Platform::instance().setHostCallService(empty);
    AdmobHelper::hideAd();
    AdmobHelper::showAd();
    AdmobHelper::isAvailAd();
    // This must be an address the filter accepts, or the host would not be asked and the count
    // below would be 5.
    AdmobHelper::showMoreApps("https://example.org/");
    AdmobHelper::ShareImageJNI();
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    // Five actions and the connectivity question each reached the host once.
    EXPECT_EQ(empty->asked, 6);
    h->advance(1);  // the game goes on
    EXPECT_EQ(h->sceneName(), "Splash");
}

TEST(HostBridge, ConnectivityFollowsTheHost) {
    // This harness stays alive while the second one starts, so the later answer must come from the
    // newer host.
    Harness offline;
    offline.start();
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    GameOptions o;
    o.feed = "http://127.0.0.1:9";
    Harness online(o);
    online.start();
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
}

TEST(HostBridge, ExportedNamesFollowTheNativeMethodRule) {
    // A slash becomes _, an underscore _1, a semicolon _2 and an opening bracket _3. Other
    // characters become _0 plus four lowercase hex digits per UTF-16 unit, so U+1F95E, outside the
    // basic plane, gives the pair _0d83e_0dd5e.
    struct Case {
        const char* classPath;
        const char* method;
        const char* symbol;
    } cases[] = {
        {"com/ambervale/pancakemaker/AppActivity", "myCppFunction",
         "Java_com_ambervale_pancakemaker_AppActivity_myCppFunction"},
        {"a/b_c/D", "end_Game", "Java_a_b_1c_D_end_1Game"},
        {"a/B", "semi;colon[bracket", "Java_a_B_semi_2colon_3bracket"},
        {"caf\xc3\xa9/Menu", "\xe6\x97\xa5", "Java_caf_000e9_Menu__065e5"},
        {"a/B", "pancake\xf0\x9f\xa5\x9e", "Java_a_B_pancake_0d83e_0dd5e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::JniNames::nativeMethodSymbol(c.classPath, c.method), c.symbol)
            << c.method;
    // The compiled-in symbols agree with the class paths in the settings.
    for (const auto& e : NativeEntryPoints::all()) {
        // endGame belongs to the feedback activity and the other entry points to the host
        // activity, so the expected symbol depends on the method.
        const std::string& cls = std::string(e.method) == "endGame"
                                     ? Settings::kFeedbackActivityClass
                                     : Settings::kHostActivityClass;
        EXPECT_EQ(e.exportedName, platform::JniNames::nativeMethodSymbol(cls, e.method));
    }
}

TEST(HostBridge, HostCallsBeforeTheFirstFrameTakeEffect) {
    // A host may call in as soon as the library is loaded, before the game is up.
    NativeEntryPoints::call("initGameViaNative");
    Harness h;
    NativeEntryPoints::call("myCppFunction");
    ASSERT_TRUE(h->start());
    EXPECT_EQ(h.hostCount("loadApp"), 0);
    h->frame();
    EXPECT_EQ(h.hostCount("loadApp"), 1);
    // The start-up clears the video keys; the reward that came before it still counts.
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo1"));
}

TEST(HostBridge, HostFlagsWrittenBeforeARunStayWhenTheProcessIsKept) {
    { Harness first; }
    // No run is live here. Flags go straight into process state, so they are not dropped as a
    // posted call would be.
    NativeEntryPoints::call("AvailAd");
    NativeEntryPoints::call("HideBannerAd");
    GameOptions kept;
    kept.freshProcessState = false;
    Harness h(kept);
    h.start();
    EXPECT_TRUE(HostFlags::process().isAvail);
    EXPECT_TRUE(HostFlags::process().IsBannerShow);
}

TEST(DesktopHost, AnswersOnTheHostActivityClassOnly) {
    GameOptions o;
    o.feed = "http://127.0.0.1:9";
    Harness h(o);
    h.start();
    ASSERT_TRUE(AdmobHelper::isInternetConnected());
    // Drops the calls made during start-up, which were answered under the right class name and
    // would fail the loop below.
    h->host().clearCalls();
    GameState::live().host.AppActivityClassName = "com/ambervale/pancakemaker/OtherActivity";
    // The connectivity question uses a class name of its own, so both names have to change.
    GameState::live().host.InternetClassName = GameState::live().host.AppActivityClassName;
    AdmobHelper::showAd();
    AdmobHelper::loadApp("a", "b", "c", "d", "e", "f");
    EXPECT_FALSE(h->host().networkBannerShown());
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    for (const auto& c : h->host().calls()) {
        // An unanswered call is recorded with a single marker in place of its arguments, even for
        // loadApp with its six.
        ASSERT_EQ(c.args.size(), 1u) << c.method;
        EXPECT_EQ(c.args[0], "<missing>") << c.method;
    }
}

TEST(DesktopHost, AnswersAdsVideosAndCloseApp) {
    Harness h;
    h.start();
    AdmobHelper::isAvailAd();
    // The answer comes later in game time: not yet after 0.45 seconds, but there by 0.55.
    h->advance(0.45);
    EXPECT_FALSE(HostFlags::process().isAvail);
    h->advance(0.1);
    EXPECT_TRUE(HostFlags::process().isAvail);

    // An index other than the default shows that the reward follows the video asked for.
    GameState::live().host.requestVideoItemIndex = 9;
    AdmobHelper::loadAdcolony_Reward();
    EXPECT_TRUE(h->host().videoShown());
    h->advance(1.05);
    EXPECT_FALSE(h->host().videoShown());
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo9"));

    // Set before the ad is loaded, this value makes the interstitial end the game, between 1.9 and
    // 2.1 seconds later.
    AdmobHelper::setValueForCheckScreen("closeApp");
    AdmobHelper::loadAdmob();
    EXPECT_TRUE(h->host().interstitialShown());
    h->advance(1.9);
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    h->advance(0.2);
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

}  // namespace
