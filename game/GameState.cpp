/*
 * Defines the globals that the game's code shares, from the host class names to the web entries
 * and banner state, and a function that returns them all to their starting values. Those values
 * stand twice, in the definitions and in resetGameState(), so a changed default or a new global
 * must be entered in both places.
 */
#include "game/GameState.h"

#include "game/Settings.h"

std::string AppActivityClassName = Settings::kHostActivityClass;
std::string InternetClassName = Settings::kInternetClass;
// Starts apart from rewardedVideoItemIndex, 1 against 0; AdmobHelper::loadAdcolony_Reward() copies
// this one into the other.
int requestVideoItemIndex = 1;
int rewardedVideoItemIndex = 0;
bool isSplash = true;
int isWebPosterLoaded = 3;
int isPlayGoogleAccountIndex = 1;
int CallCount = 16;
int bannerAdLocation = 2;
int BannerNo = 1;
int AccountNo = 1;
int LevelNumber = 0;
int RingIndex = 0;
int AlertIndex = 0;
int AlertIndexEx = 0;
int AlertIndex_MoreGame = 0;
int loadingScreenTag = 0;
int indexScene = 0;
int adTypeIndex = 0;
bool isNewGameTextureLoaded = false;
// Atomic, so threads may read and write it without a lock; the plain globals around it have no
// such guarantee.
std::atomic<bool> isAvail{false};
bool isLoadMoreGames = false;
int isLoadedAllImageFromServer = 0;
int deviceOrientation = 0;

std::string webStrIconURL[kWebEntries];
std::string webStrMoregameURL[kWebEntries];
std::string webStrName[kWebEntries];
std::shared_ptr<eng::Texture> webTexture[kWebEntries];
std::string webPosterURL;
std::string webPosterGameLink;
std::string webStrIconURL1[kWebEntries];
std::string webStrMoregameURL1[kWebEntries];
std::string webIconLink_Stable;
std::shared_ptr<eng::Texture> webNewGameTexture;

std::atomic<bool> IsBannerShow{false};
bool AdManage = false;
int BannerSec = 0;
int WhichGame = 0;
// Weak, so it does not keep the object alive: lock() it before use and expect null once its owners
// are gone.
std::weak_ptr<MyAds> Decorationad1;

// Values are set one after another without a lock, so another thread could see old and new ones
// mixed.
void resetGameState() {
    AppActivityClassName = Settings::kHostActivityClass;
    InternetClassName = Settings::kInternetClass;
    requestVideoItemIndex = 1;
    rewardedVideoItemIndex = 0;
    isSplash = true;
    isWebPosterLoaded = 3;
    isPlayGoogleAccountIndex = 1;
    CallCount = 16;
    bannerAdLocation = 2;
    BannerNo = 1;
    AccountNo = 1;
    LevelNumber = 0;
    RingIndex = 0;
    AlertIndex = 0;
    AlertIndexEx = 0;
    AlertIndex_MoreGame = 0;
    loadingScreenTag = 0;
    indexScene = 0;
    adTypeIndex = 0;
    isNewGameTextureLoaded = false;
    isAvail = false;
    isLoadMoreGames = false;
    isLoadedAllImageFromServer = 0;
    deviceOrientation = 0;
    for (int i = 0; i < kWebEntries; ++i) {
        webStrIconURL[i].clear();
        webStrMoregameURL[i].clear();
        webStrName[i].clear();
        // Gives up only this reference; a texture still held elsewhere lives on.
        webTexture[i].reset();
        webStrIconURL1[i].clear();
        webStrMoregameURL1[i].clear();
    }
    webPosterURL.clear();
    webPosterGameLink.clear();
    webIconLink_Stable.clear();
    webNewGameTexture.reset();
    IsBannerShow = false;
    AdManage = false;
    BannerSec = 0;
    WhichGame = 0;
    Decorationad1.reset();
}
