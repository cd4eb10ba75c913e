#pragma once

#include <memory>

namespace eng {
class Layer;
class Node;
}  // namespace eng
struct GameState;

// The pop-ups a scene opens over itself, and every number of their protocol (GameState::popUp)
// by name: the kinds written before a pop-up is built, the stacking orders and tags it takes in
// its scene, and the signal a closing pop-up leaves for the scene beneath.
namespace PopUps {

// Every pop-up a scene can open.
enum class PopUp {
    SocialLinks,          // the title's info button
    Exit,                 // the back key's question
    VideoOffer,           // a locked decoration item
    LoadingToStove,       // the batter level's end
    LoadingToDecoration,  // the stove level's end
    TitlePoster,          // the poster of this start's turn, over the title
    CachedPoster,         // the poster closed last, over the photo screen
    MoreGames,            // the list of the publisher's other games
    MoreGamesPreloader,   // the title's hidden list that fetches the icons ahead
};

// Kinds of the multipurpose alert (AlertIndexEx).
enum AlertKind : int {
    kNoAlert = 0,
    kSocialLinks = 4,
    kExit = 51,
    kVideoOffer = 52,
    kLoadingTransition = 199,
};
// Kinds of the web poster (AlertIndex).
constexpr int kTitlePoster = 201;
constexpr int kCachedPoster = 202;
// The more-games list while it works (AlertIndex_MoreGame).
constexpr int kMoreGamesWorking = 200;
// What the loading transition opens (loadingScreenTag), and its interstitial (adTypeIndex).
constexpr int kToStove = 12;
constexpr int kToDecoration = 13;
constexpr int kOfferInterstitial = 1;

// Stacking orders and tags in the scene.
constexpr int kAlertZ = 101;
constexpr int kSocialLinksZ = 105;
constexpr int kLoadingTransitionTag = 101;
constexpr int kPosterZ = 102;
constexpr int kPosterTag = 102;
constexpr int kMoreGamesZ = 101;
constexpr int kMoreGamesTag = 1001;
// The banner strip is no pop-up, but takes its place above the scene the same way.
constexpr int kBannerZ = 105;
constexpr int kBannerTag = 500;

// Writes the pop-up's kind (and what else it reads while it is built) and adds it to `scene`.
// Null when it could not be built. The scene switches its own touches off first.
std::shared_ptr<eng::Layer> open(eng::Node& scene, GameState& state, PopUp popUp);

// A pop-up has closed: the scene beneath may take its touches back.
void signalClosed(GameState& state);
// True once after each close signal (the scene's per-frame check).
bool takeClosedSignal(GameState& state);

}  // namespace PopUps
