#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/Texture.h"

class MyAds;

// The process-wide game state through which scenes, pop-ups and the host talk to each other.
// Never saved; the host's entry points write only the atomic flags (from any thread).

extern std::string AppActivityClassName;
extern std::string InternetClassName;
extern int requestVideoItemIndex;
// The video index of the rewarded video asked of the host last (0: none since its reward).
extern int rewardedVideoItemIndex;
extern bool isSplash;
extern int isWebPosterLoaded;
extern int isPlayGoogleAccountIndex;
extern int CallCount;
extern int bannerAdLocation;
extern int BannerNo;
extern int AccountNo;
extern int LevelNumber;
extern int RingIndex;
extern int AlertIndex;
extern int AlertIndexEx;
extern int AlertIndex_MoreGame;
extern int loadingScreenTag;
extern int indexScene;
extern int adTypeIndex;
extern bool isNewGameTextureLoaded;
extern std::atomic<bool> isAvail;
extern bool isLoadMoreGames;
extern int isLoadedAllImageFromServer;
extern int deviceOrientation;

constexpr int kWebEntries = 100;
extern std::string webStrIconURL[kWebEntries];
extern std::string webStrMoregameURL[kWebEntries];
extern std::string webStrName[kWebEntries];
extern std::shared_ptr<eng::Texture> webTexture[kWebEntries];
extern std::string webPosterURL;
extern std::string webPosterGameLink;
extern std::string webStrIconURL1[kWebEntries];
extern std::string webStrMoregameURL1[kWebEntries];
extern std::string webIconLink_Stable;
extern std::shared_ptr<eng::Texture> webNewGameTexture;

extern std::atomic<bool> IsBannerShow;
extern bool AdManage;
extern int BannerSec;
extern int WhichGame;
// The decoration scene's banner layer; held weakly so a stale layer is never touched.
extern std::weak_ptr<MyAds> Decorationad1;

// Puts every global back to its initial value, as when the library is loaded. A game session
// calls it before it starts, so that the tests can boot many fresh games in one process.
void resetGameState();
