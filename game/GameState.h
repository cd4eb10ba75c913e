#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/Texture.h"
#include "game/Settings.h"

class MyAds;

// What scenes, pop-ups, promotion and the host say to each other, grouped by who owns it. Never
// saved. Each value has its default written once, here; a fresh start is `state = GameState{}`.
//
// Threads: everything in GameState belongs to the main thread. Only HostFlags (below) is
// written from other threads.

// The pop-up protocol: a scene writes the kind of the pop-up it opens (through PopUps::open),
// the pop-up reads it once while it is built, and on closing sets RingIndex to
// PopUps::kClosed, which the scene beneath sees in its per-frame check.
struct PopUpProtocol {
    int RingIndex = 0;            // PopUps::kClosed once a pop-up has closed; the scene resets it
    int AlertIndex = 0;           // kind of the web poster; 0 once it has closed
    int AlertIndexEx = 0;         // kind of the multipurpose alert; 0 once it has closed
    int AlertIndex_MoreGame = 0;  // PopUps::kMoreGamesWorking while a list works; then 0
    int loadingScreenTag = 0;     // what the loading transition opens (PopUps::kToStove, ...)
    int adTypeIndex = 0;          // 1: the loading transition offers an interstitial
};

// Room for the more-games entries of a feed document.
constexpr int kWebEntries = 100;

// The publisher's feed as far as it has arrived this run: the more-games entries and icons, the
// poster on show and the new game of the title screen.
struct FeedCache {
    // The title's poster as the title screen sees it: on screen, or it (or the list) has closed.
    enum PosterState : int { kPosterOnScreen = 1, kPosterClosed = 2, kPosterIdle = 3 };
    static constexpr int kAllIconsIn = 1;

    int isWebPosterLoaded = kPosterIdle;
    bool isNewGameTextureLoaded = false;
    bool isLoadMoreGames = false;        // the list is complete: every scene may open it
    int isLoadedAllImageFromServer = 0;  // kAllIconsIn once every more-games icon has arrived

    std::array<std::string, kWebEntries> webStrIconURL;
    std::array<std::string, kWebEntries> webStrMoregameURL;
    std::array<std::string, kWebEntries> webStrName;
    std::array<std::shared_ptr<eng::Texture>, kWebEntries> webTexture;
    std::string webPosterURL;
    std::string webPosterGameLink;

    // The new game of the title screen: its icon's address, store link and icon.
    std::string webStrIconURL1;
    std::string webStrMoregameURL1;
    std::string webIconLink_Stable;
    std::shared_ptr<eng::Texture> webNewGameTexture;
};

// What the game tells the host and remembers of its calls (main thread).
struct HostBridgeState {
    std::string AppActivityClassName = Settings::kHostActivityClass;
    std::string InternetClassName = Settings::kInternetClass;
    // The video index ("V4VC_PlayVideo%d") that the next rewarded video unlocks.
    int requestVideoItemIndex = 1;
    // The video index of the rewarded video asked of the host last (0: none since its reward).
    int rewardedVideoItemIndex = 0;
};

// Where the player is.
struct Navigation {
    enum SceneIndex : int { kOnTitle = 0, kPastTitle = 1 };
    enum Orientation : int { kLandscape = 1, kPortrait = 2 };
    static constexpr int kInLevels = 1;

    bool isSplash = true;  // the title screen is up (and has not been left by its play button)
    int LevelNumber = 0;   // kInLevels once a cooking scene has been entered
    int indexScene = kOnTitle;
    int deviceOrientation = 0;  // set once at start-up
};

// The banner strip's rotation, carried from scene to scene.
struct BannerRotation {
    bool AdManage = false;  // the current scene shows no banner at all
    int BannerNo = 1;       // the in-house banner on show (1..3)
    int BannerSec = 0;
    int WhichGame = 0;
    // The decoration scene's banner layer; held weakly so a stale layer is never touched.
    std::weak_ptr<MyAds> Decorationad1;
};

struct GameState {
    PopUpProtocol popUp;
    FeedCache feed;
    HostBridgeState host;
    Navigation nav;
    BannerRotation banners;

    // The state of the game session that runs now (main thread only); between runs, what the
    // last run left, which a run in a kept process goes on from.
    static GameState& live();
};

// A game session's state stands as the live one while this lives. It starts fresh, or, in a
// kept process, from what the last run left; at its end, what this run left is kept.
class LiveGameState {
  public:
    LiveGameState(GameState& state, bool fresh);
    ~LiveGameState();
    LiveGameState(const LiveGameState&) = delete;
    LiveGameState& operator=(const LiveGameState&) = delete;

  private:
    GameState& state_;
};

// The host's flags. The host's entry points write them from any thread and at any time: before a
// run, during one, or between runs (a phone keeps its process). So they are atomics that live as
// long as the process and never move; each entry point does one store, and the game reads them
// on its main thread. A fresh process state puts them back with reset().
struct HostFlags {
    std::atomic<bool> isAvail{false};       // the host has an interstitial ready
    std::atomic<bool> IsBannerShow{false};  // the host's hide-banner call sets it, show clears it

    void reset();
    static HostFlags& process();
};
