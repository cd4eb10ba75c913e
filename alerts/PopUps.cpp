/*
 * Builds a scene's pop-ups from one table and passes on the news that one has closed. open() finds
 * the row, whose build function writes the kind into GameState::popUp and then creates the layer,
 * and adds the result to the scene. On closing, signalClosed() leaves a mark in the same state,
 * which the scene picks up with takeClosedSignal().
 */
#include "alerts/PopUps.h"

#include "alerts/RingAlert.h"
#include "alerts/RingAlertExtra.h"
#include "alerts/RingAlert_MoreGame.h"
#include "game/GameState.h"

namespace PopUps {

namespace {
constexpr int kClosed = 20;  // RingIndex once a pop-up has closed
constexpr int kNoTag = -1;   // the engine's default

using Layer = std::shared_ptr<eng::Layer>;

Layer buildAlert(GameState& state, AlertKind kind) {
    state.popUp.AlertIndexEx = kind;
    return RingAlertExtra::create(state);
}

// Both transitions share one alert kind and differ only in loadingScreenTag. buildAlert() comes
// last because it creates the layer at once.
Layer buildLoadingTransition(GameState& state, int next) {
    state.popUp.adTypeIndex = kOfferInterstitial;
    state.popUp.loadingScreenTag = next;
    return buildAlert(state, kLoadingTransition);
}

Layer buildPoster(GameState& state, int kind) {
    // Must be set before create(): RingAlert::init() copies it and chooses by it which poster to
    // build.
    state.popUp.AlertIndex = kind;
    return RingAlert::create(state);
}

Layer buildMoreGames(GameState& state) {
    state.popUp.AlertIndex_MoreGame = kMoreGamesWorking;
    return RingAlert_MoreGame::create(state);
}

Layer buildPreloader(GameState& state) {
    auto list = buildMoreGames(state);
    if (list) {
        // Far off the screen and unseen: it only fetches the icons.
        list->setPosition(50000, 6000);
        list->setScale(0);
    }
    return list;
}

// Each pop-up: its place in the scene, and how it is built once told its kind.
struct Opening {
    PopUp popUp;
    int z;
    int tag;
    // A plain function pointer, so a row takes a function or a lambda without captures, with the
    // kind written inside it.
    Layer (*build)(GameState&);
};
const Opening kOpenings[] = {
    {PopUp::SocialLinks, kSocialLinksZ, kNoTag,
     [](GameState& s) { return buildAlert(s, kSocialLinks); }},
    {PopUp::Exit, kAlertZ, kNoTag, [](GameState& s) { return buildAlert(s, kExit); }},
    {PopUp::VideoOffer, kAlertZ, kNoTag, [](GameState& s) { return buildAlert(s, kVideoOffer); }},
    {PopUp::LoadingToStove, kAlertZ, kLoadingTransitionTag,
     [](GameState& s) { return buildLoadingTransition(s, kToStove); }},
    {PopUp::LoadingToDecoration, kAlertZ, kLoadingTransitionTag,
     [](GameState& s) { return buildLoadingTransition(s, kToDecoration); }},
    {PopUp::TitlePoster, kPosterZ, kPosterTag,
     [](GameState& s) { return buildPoster(s, kTitlePoster); }},
    {PopUp::CachedPoster, kPosterZ, kPosterTag,
     [](GameState& s) { return buildPoster(s, kCachedPoster); }},
    {PopUp::MoreGames, kMoreGamesZ, kMoreGamesTag, buildMoreGames},
    {PopUp::MoreGamesPreloader, kMoreGamesZ, kMoreGamesTag, buildPreloader},
};

// A PopUp without a row gives null, and open() then returns null too, so a new enumerator needs
// its row.
const Opening* openingOf(PopUp popUp) {
    for (const Opening& o : kOpenings)
        if (o.popUp == popUp) return &o;
    return nullptr;
}
}  // namespace

std::shared_ptr<eng::Layer> open(eng::Node& scene, GameState& state, PopUp popUp) {
    const Opening* opening = openingOf(popUp);
    auto layer = opening ? opening->build(state) : nullptr;
    // Past this line opening is not null either. The numbers the build wrote stay in the state
    // even when it failed.
    if (!layer) return nullptr;
    if (opening->tag == kNoTag)
        scene.addChild(layer, opening->z);
    else
        scene.addChild(layer, opening->z, opening->tag);
    return layer;
}

void signalClosed(GameState& state) {
    state.popUp.RingIndex = kClosed;
}

// The signal is a single value, not a count: two closings before one check are reported once.
// Another value in RingIndex is left as it is.
bool takeClosedSignal(GameState& state) {
    if (state.popUp.RingIndex != kClosed) return false;
    state.popUp.RingIndex = 0;
    return true;
}

}  // namespace PopUps
