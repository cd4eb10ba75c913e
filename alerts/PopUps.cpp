#include "alerts/PopUps.h"

#include "alerts/RingAlert.h"
#include "alerts/RingAlertExtra.h"
#include "alerts/RingAlert_MoreGame.h"
#include "game/GameState.h"

namespace PopUps {

namespace {
constexpr int kClosed = 20;  // RingIndex once a pop-up has closed
constexpr int kNoTag = -1;   // the engine's default

// Where the pop-up goes and what it is told before it is built.
struct Opening {
    PopUp popUp;
    int z;
    int tag;
};
constexpr Opening kOpenings[] = {
    {PopUp::SocialLinks, kSocialLinksZ, kNoTag},
    {PopUp::Exit, kAlertZ, kNoTag},
    {PopUp::VideoOffer, kAlertZ, kNoTag},
    {PopUp::LoadingToStove, kAlertZ, kLoadingTransitionTag},
    {PopUp::LoadingToDecoration, kAlertZ, kLoadingTransitionTag},
    {PopUp::TitlePoster, kPosterZ, kPosterTag},
    {PopUp::CachedPoster, kPosterZ, kPosterTag},
    {PopUp::MoreGames, kMoreGamesZ, kMoreGamesTag},
    {PopUp::MoreGamesPreloader, kMoreGamesZ, kMoreGamesTag},
};

const Opening& openingOf(PopUp popUp) {
    for (const Opening& o : kOpenings)
        if (o.popUp == popUp) return o;
    return kOpenings[0];
}

std::shared_ptr<eng::Layer> openAlert(GameState& state, AlertKind kind) {
    state.popUp.AlertIndexEx = kind;
    return RingAlertExtra::create(state);
}

std::shared_ptr<eng::Layer> openLoadingTransition(GameState& state, int next) {
    state.popUp.adTypeIndex = kOfferInterstitial;
    state.popUp.loadingScreenTag = next;
    return openAlert(state, kLoadingTransition);
}

std::shared_ptr<eng::Layer> openPoster(GameState& state, int kind) {
    state.popUp.AlertIndex = kind;
    return RingAlert::create(state);
}

std::shared_ptr<eng::Layer> openMoreGames(GameState& state) {
    state.popUp.AlertIndex_MoreGame = kMoreGamesWorking;
    return RingAlert_MoreGame::create(state);
}

// Builds the pop-up after telling it its kind.
std::shared_ptr<eng::Layer> build(GameState& state, PopUp popUp) {
    switch (popUp) {
        case PopUp::SocialLinks:
            return openAlert(state, kSocialLinks);
        case PopUp::Exit:
            return openAlert(state, kExit);
        case PopUp::VideoOffer:
            return openAlert(state, kVideoOffer);
        case PopUp::LoadingToStove:
            return openLoadingTransition(state, kToStove);
        case PopUp::LoadingToDecoration:
            return openLoadingTransition(state, kToDecoration);
        case PopUp::TitlePoster:
            return openPoster(state, kTitlePoster);
        case PopUp::CachedPoster:
            return openPoster(state, kCachedPoster);
        case PopUp::MoreGames:
            return openMoreGames(state);
        case PopUp::MoreGamesPreloader: {
            auto list = openMoreGames(state);
            if (list) {
                // Far off the screen and unseen: it only fetches the icons.
                list->setPosition(50000, 6000);
                list->setScale(0);
            }
            return list;
        }
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<eng::Layer> open(eng::Node& scene, GameState& state, PopUp popUp) {
    auto layer = build(state, popUp);
    if (!layer) return nullptr;
    const Opening& at = openingOf(popUp);
    if (at.tag == kNoTag)
        scene.addChild(layer, at.z);
    else
        scene.addChild(layer, at.z, at.tag);
    return layer;
}

void signalClosed(GameState& state) {
    state.popUp.RingIndex = kClosed;
}

bool takeClosedSignal(GameState& state) {
    if (state.popUp.RingIndex != kClosed) return false;
    state.popUp.RingIndex = 0;
    return true;
}

}  // namespace PopUps
