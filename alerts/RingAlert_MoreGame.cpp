/*
 * Shows a scrolling two-column list of advertised games. When every icon is already in memory,
 * init opens the list at once; otherwise a connecting overlay covers a chain of requests: the
 * document, then one icon after another, with the first icon revealing the list. Entries and
 * textures live in the shared feed state, so a later opening can do without the network. Callbacks
 * hold the layer weakly and go on only while AlertIndex_MoreGame has its working value, so
 * clearing that value stops the chain. The layer can also run as an unseen preloader, with its own
 * node names and its controls disabled.
 */
#include "alerts/RingAlert_MoreGame.h"

#include <algorithm>
#include <cctype>

#include "alerts/PopUps.h"
#include "engine/CompositeActions.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/AdmobHelper.h"
#include "game/Settings.h"
#include "promo/WebFeed.h"

namespace {

// The list's pictures and places by orientation. Screen points are design points (x·sx, y·sy);
// the panel's buttons sit in the panel's picture, the boxes in the scroll view's inner area.
struct ListLayout {
    const char* panelPicture;
    eng::Vec2 centre;
    const char* boxPicture;
    float columns[2];
    // Measured downwards from the top of the scroll view's inner area, whose y axis points up.
    float firstRowBelowTop;
    float visibleHeight;
    const char* upperPicture;
    // When true, upperAt is not used and the frame is centred by the panel's actual size.
    bool upperAtPanelCentre;
    eng::Vec2 upperAt;
    eng::Vec2 closeAt;
    eng::Vec2 spinnerAt;
};

const ListLayout kLandscape = {.panelPicture = "web_moregameAlert.png",
                               .centre = {512, 384},
                               .boxPicture = "game_box.png",
                               .columns = {210, 621},
                               .firstRowBelowTop = 68,
                               .visibleHeight = 435,
                               .upperPicture = "web_alert_upper.png",
                               .upperAtPanelCentre = false,
                               .upperAt = {415.5f, 338},
                               .closeAt = {788, 636},
                               .spinnerAt = {512, 360}};
const ListLayout kPortrait = {.panelPicture = "web_moregameAlert1.png",
                              .centre = {384, 512},
                              .boxPicture = "game_box1.png",
                              .columns = {192, 560},
                              .firstRowBelowTop = 60,
                              .visibleHeight = 920,
                              .upperPicture = "web_alert_upper1.png",
                              .upperAtPanelCentre = true,
                              .upperAt = {},
                              .closeAt = {704, 987},
                              .spinnerAt = {384, 492}};

const ListLayout& layoutFor(const WebScreen& screen) {
    return screen.landscape ? kLandscape : kPortrait;
}

constexpr int kWorking = PopUps::kMoreGamesWorking;
constexpr float kRowHeight = 128;
constexpr eng::Vec2 kScrollViewAt = {0, 18};
constexpr eng::Vec2 kIconAt = {59, 59.5f};
constexpr eng::Vec2 kNameAt = {120, 90};
constexpr float kIconSide = 102;       // the icon's place in a box, whatever the picture's size
constexpr float kNameRightMargin = 8;  // between a name's end and its box's right edge
constexpr const char* kNameFont = "Arial_Rounded_MT_Bold.ttf";
constexpr float kNameFontSize = 18;
constexpr unsigned char kDimOpacity = 145;
constexpr float kSpinnerTurnSeconds = 1.5f;
const char* const kDocumentFile = "moregame.json";

eng::Platform& platform() {
    return eng::Platform::instance();
}

// The list closed or failed. A poster on screen (1) keeps its state: the title must not take
// its touches back under it.
void noteListClosed(FeedCache& feed) {
    if (feed.isWebPosterLoaded != FeedCache::kPosterOnScreen)
        feed.isWebPosterLoaded = FeedCache::kPosterClosed;
}

// Needs both a completed transfer and a 2xx status: a 404 that arrives properly is still no
// answer.
bool answered(const eng::HttpResponse& r) {
    return r.succeeded && r.responseCode >= 200 && r.responseCode < 300;
}

}  // namespace

std::shared_ptr<RingAlert_MoreGame> RingAlert_MoreGame::create(GameState& state) {
    auto layer = std::make_shared<RingAlert_MoreGame>(state);
    return layer->init() ? layer : nullptr;
}

bool RingAlert_MoreGame::init() {
    if (!eng::Layer::init()) return false;
    setName("moreGamesList");
    // Orientation is read once, here. layoutFor works from this copy, so all parts of the list
    // agree on one layout.
    screen = WebScreen::current(state.nav);
    ScreenScale::operator=(screen);
    eng::TextureCache::instance().removeUnusedTextures();

    // This value is set only after the last shown icon has arrived, so the list can be built
    // visible and needs no request.
    if (state.feed.isLoadedAllImageFromServer == FeedCache::kAllIconsIn) {
        buildList(true);
        runEntrance();
        addTouchListener();
    } else if (AdmobHelper::isInternetConnected()) {
        addConnectingOverlay();
        requestDocument();
    } else {
        // Without a connection the state is reset as after an ordinary close, so that the scene
        // beneath is not left waiting for a list that never appears.
        unscheduleAllCallbacks();
        state.popUp.AlertIndex_MoreGame = 0;
        PopUps::signalClosed(state);
        noteListClosed(state.feed);
        removeOnFirstFrame();
        platform().messageBox("Please check your internet connection and try again",
                              "No connection to store");
    }
    return true;
}

void RingAlert_MoreGame::onEnter() {
    eng::Layer::onEnter();
    // The flag keeps a second entry into the scene from adding the prefix again, which would turn
    // preloaderGameBox0 into preloaderPreloaderGameBox0.
    if (!isPreloader() || namedAsPreloader) return;
    // The title's preloader shares the scene with a list the player may open: its nodes take
    // other names so that every name stays unique.
    namedAsPreloader = true;
    setName("moreGamesPreloader");
    // Renames what init has built so far; nodes built later get their name from nodeName directly.
    forEachDescendant([this](eng::Node* n) {
        if (!n->getName().empty()) n->setName(nodeName(n->getName()));
    });
    // Covers a list that init built from memory. For one built after the document arrives,
    // buildList makes the same call.
    ignoreTouchesWhenPreloading();
}

void RingAlert_MoreGame::ignoreTouchesWhenPreloading() {
    // Unseen, it takes no touches: its controls at scale 0 must not catch the title's.
    if (!isPreloader()) return;
    if (scrollView) scrollView->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
}

// gameBox0 becomes preloaderGameBox0 in the preloader and stays as it is otherwise. Empty names
// are passed through, so there is always a letter to capitalise.
std::string RingAlert_MoreGame::nodeName(const std::string& name) const {
    if (!isPreloader() || name.empty()) return name;
    std::string out = "preloader" + name;
    // Index 9 is the first letter after the nine letters of the prefix. The cast to unsigned char
    // is needed because toupper is undefined for negative values.
    out[9] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[9])));
    return out;
}

// Works only on a layer owned by a shared pointer; create sets that up before it calls init.
std::weak_ptr<RingAlert_MoreGame> RingAlert_MoreGame::weakSelf() {
    return std::static_pointer_cast<RingAlert_MoreGame>(sharedFromThis());
}

// Clamped because the result limits the indices into the per-entry arrays. The builder and the
// icon chain both use it, so they agree on the number of boxes.
int RingAlert_MoreGame::shownEntries() const {
    return std::clamp(Settings::kMoreGamesShown, 0, kWebEntries);
}

void RingAlert_MoreGame::removeOnFirstFrame() {
    // Set-up runs before the opener adds the layer, so it leaves on its first frame.
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, 0, "removeSelf");
}

void RingAlert_MoreGame::addConnectingOverlay() {
    auto overlay = eng::Layer::create();
    overlay->setName(nodeName("connectingOverlay"));
    connectingOverlay = overlay.get();
    // The z order of 15 keeps the overlay above the backdrop and panel, which buildList adds later
    // without one.
    addChild(overlay, 15);
    if (auto dim = eng::Sprite::create("web_connecting_alert.png")) {
        dim->setPosition(screen.centre());
        screen.cover(*dim);
        dim->setOpacity(kDimOpacity);
        dim->setName(nodeName("connectingBackdrop"));
        overlay->addChild(dim);
    }
    if (auto spinner = eng::Sprite::create("web_progress_loading.png")) {
        eng::Vec2 at = layoutFor(screen).spinnerAt;
        spinner->setPosition(screen.design(at.x, at.y));
        spinner->setScale(smin);
        spinner->setName(nodeName("connectingSpinner"));
        // A full turn ends at the angle it started from, so the repetition shows no jump.
        spinner->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(kSpinnerTurnSeconds, 360)));
        overlay->addChild(spinner);
    }
}

void RingAlert_MoreGame::requestDocument() {
    // The layer may be gone before the answer arrives. A weak pointer lets it go and turns the
    // late answer into nothing.
    auto self = weakSelf();
    WebFeed::getDocument(WebFeed::address(Settings::kMoreGamesPath), "GET test1",
                         [self](const eng::HttpResponse& r) {
                             if (auto layer = self.lock()) layer->onDocument(r);
                         });
}

void RingAlert_MoreGame::onDocument(const eng::HttpResponse& response) {
    // An answer that comes after the list was closed is dropped here, before it can write the file
    // or build anything.
    if (state.popUp.AlertIndex_MoreGame != kWorking) return;
    if (!WebFeed::checkResponse(response)) {
        unscheduleAllCallbacks();
        if (connectingOverlay) connectingOverlay->removeFromParentAndCleanup(true);
        connectingOverlay = nullptr;
        state.popUp.AlertIndex_MoreGame = 0;
        PopUps::signalClosed(state);
        noteListClosed(state.feed);
        return;
    }
    platform().log("Http Test, dump data: ");
    platform().log("%s", "");
    writeFileFromRequest(response, kDocumentFile);
}

void RingAlert_MoreGame::writeFileFromRequest(const eng::HttpResponse& response,
                                              const std::string& fileName) {
    // The file is written before the document is loaded, because the loader is given the name
    // kDocumentFile as well.
    WebFeed::writeFileFromRequest(response, fileName, true);
    loadDataWithRapidJson(response);
}

void RingAlert_MoreGame::loadDataWithRapidJson(const eng::HttpResponse& response) {
    auto doc = WebFeed::loadDataWithRapidJson(response, kDocumentFile);
    auto games = doc ? WebFeed::objectsOf(*doc, "moregame") : std::vector<const WebFeed::Object*>{};
    // An unreadable document and one without games end the same way. Past this check entry 0
    // exists, which the first icon request relies on.
    if (games.empty()) {
        closeAtOnce();
        return;
    }
    // The order matters: the labels in buildList read the names stored here, and the icon sprites
    // have to exist before the first picture can arrive.
    storeEntries(games);
    buildList(false);
    getProfilePictureFromServer(state.feed.webStrIconURL[0]);
}

void RingAlert_MoreGame::storeEntries(const std::vector<const WebFeed::Object*>& games) {
    for (size_t i = 0; i < games.size(); ++i) {
        int n = static_cast<int>(i);
        state.feed.webStrIconURL[i] = WebFeed::text(*games[i], "icon");
        state.feed.webStrMoregameURL[i] = WebFeed::text(*games[i], "ituneslink");
        state.feed.webStrName[i] = WebFeed::text(*games[i], "appname");
        platform().log("URL Value icon is%d: %s", n, state.feed.webStrIconURL[i].c_str());
        platform().log("URL Value ituneslink is%d: %s", n, state.feed.webStrMoregameURL[i].c_str());
        platform().log("URL Value appname is%d: %s", n, state.feed.webStrName[i].c_str());
    }
    // A shorter document than an earlier one leaves the rest of the list empty.
    for (size_t i = games.size(); i < static_cast<size_t>(kWebEntries); ++i) {
        state.feed.webStrIconURL[i].clear();
        state.feed.webStrMoregameURL[i].clear();
        state.feed.webStrName[i].clear();
        // The old texture goes too; otherwise a list built from memory could show it beside an
        // empty name.
        state.feed.webTexture[i].reset();
    }
}

// When a network answer leads here, its callback holds a shared pointer, so the layer outlives its
// own removal until the callback returns.
void RingAlert_MoreGame::closeAtOnce() {
    state.popUp.AlertIndex_MoreGame = 0;
    PopUps::signalClosed(state);
    removeFromParentAndCleanup(true);
}

// With fromMemory false the backdrop and panel are built invisible, and showList reveals them once
// the first icon is in. The panel starts at scale 0 either way and grows in runEntrance.
void RingAlert_MoreGame::buildList(bool fromMemory) {
    const ListLayout& L = layoutFor(screen);
    eng::Vec2 at = screen.design(L.centre.x, L.centre.y);

    if (auto dim = eng::Sprite::create("black_screen.png")) {
        dim->setPosition(at);
        screen.cover(*dim);
        dim->setOpacity(kDimOpacity);
        dim->setVisible(fromMemory);
        dim->setName(nodeName("moreGamesBackdrop"));
        backdrop = dim.get();
        addChild(dim);
    }

    auto p = eng::Sprite::create(L.panelPicture);
    // A missing picture is replaced by an empty sprite, since the code from here on uses the panel
    // without checking it.
    if (!p) p = eng::Sprite::create();
    p->setPosition(at);
    p->setScale(0);
    p->setVisible(fromMemory);
    p->setName(nodeName("moreGamesPanel"));
    panel = p.get();
    addChild(p);
    eng::Size ps = panel->getContentSize();

    auto view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->setPosition(kScrollViewAt);
    view->setTouchEnabled(true);
    view->setContentSize({ps.width, L.visibleHeight});
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    // A last half-filled row counts, so an odd number of games still fits.
    int rows = (shownEntries() + 1) / 2;
    // Seven entries give (7 + 1) / 2 = 4 rows and a height of 4 * 128 = 512, which scrolls in the
    // landscape window of 435. The portrait window of 920 holds seven rows (896) and scrolls from
    // the eighth (1024).
    view->setInnerContainerSize({ps.width, rows * kRowHeight});
    view->setName(nodeName("moreGamesScroll"));
    scrollView = view.get();
    panel->addChild(view);

    // Read back from the view instead of reusing the requested height: should the view keep a
    // taller inner area, the rows still hang from its top.
    float innerHeight = scrollView->getInnerContainerSize().height;
    for (int i = 0; i < shownEntries(); ++i) addGameBox(i, innerHeight, fromMemory);
    addPanelButtons();
    ignoreTouchesWhenPreloading();
}

void RingAlert_MoreGame::addGameBox(int i, float innerHeight, bool fromMemory) {
    const ListLayout& L = layoutFor(screen);
    auto box = eng::Button::create(L.boxPicture);
    // An entry without its box picture is left out; onIcon tests the icon pointer before using it.
    if (!box) return;
    box->addClickEventListener([this](eng::Button* b) { onwebMoreApp(b); });
    // The tag carries the entry's index to onwebMoreApp, which looks up the link with it.
    box->setTag(i);
    box->setZoomScale(0.01f);
    // Even entries go to the left column and odd ones to the right, two to a row. In landscape
    // entry 5 lands at x = 621 in row 2, at innerHeight - 68 - 256; with an inner height of 512
    // that is y = 188.
    box->setPosition(L.columns[i % 2], innerHeight - L.firstRowBelowTop - kRowHeight * (i / 2));
    box->setName(nodeName("gameBox" + std::to_string(i)));
    boxes[i] = box.get();
    scrollView->addChild(box);

    auto icon = eng::Sprite::create("web_icon.png");
    if (!icon) icon = eng::Sprite::create();
    // The placeholder stays when the texture is missing or the list is still loading; onIcon
    // replaces it later.
    if (fromMemory && state.feed.webTexture[i]) setIcon(*icon, state.feed.webTexture[i]);
    icon->setPosition(kIconAt);
    icon->setName(nodeName("gameIcon" + std::to_string(i)));
    icons[i] = icon.get();
    box->addChild(icon);

    if (auto label =
            eng::Label::createWithTTF(state.feed.webStrName[i], kNameFont, kNameFontSize)) {
        label->setTextColor({0, 0, 0, 255});
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(kNameAt);
        // The name starts at x = 120 because of its left anchor, so a box 400 wide leaves it 400 -
        // 120 - 8 = 272 before it is cut with an ellipsis.
        label->setEllipsisWidth(box->getContentSize().width - kNameAt.x - kNameRightMargin);
        label->setName(nodeName("gameName" + std::to_string(i)));
        names[i] = label.get();
        box->addChild(label);
    }
}

// Called after the scroll view is added, so the frame is drawn over boxes that scroll under its
// edge, and the close button over the frame.
void RingAlert_MoreGame::addPanelButtons() {
    const ListLayout& L = layoutFor(screen);
    eng::Size ps = panel->getContentSize();
    if (auto upper = eng::Button::create(L.upperPicture)) {
        upper->setZoomScale(0);
        // The frame lies over the list, so it must not take touches, or the boxes below could not
        // be tapped.
        upper->setTouchEnabled(false);
        upper->setPosition(L.upperAtPanelCentre ? eng::Vec2(ps.width / 2, ps.height / 2)
                                                : L.upperAt);
        upper->setName(nodeName("moreGamesUpperFrame"));
        upperFrame = upper.get();
        panel->addChild(upper);
    }
    if (auto close = eng::Button::create("web_close.png")) {
        close->setZoomScale(0.01f);
        close->addClickEventListener([this](eng::Button*) { onwebClose(); });
        close->setPosition(L.closeAt);
        close->setName(nodeName("moreGamesCloseButton"));
        closeButton = close.get();
        panel->addChild(close);
    }
}

// Fits the picture into a square of side kIconSide without distorting it: 204 by 408 gives
// min(0.5, 0.25) = 0.25, drawn at 51 by 102. An empty picture keeps its scale, which avoids
// dividing by zero.
void RingAlert_MoreGame::setIcon(eng::Sprite& icon, const std::shared_ptr<eng::Texture>& texture) {
    icon.setTexture(texture);
    eng::Size size = icon.getContentSize();
    if (size.width > 0 && size.height > 0)
        icon.setScale(std::min(kIconSide / size.width, kIconSide / size.height));
}

void RingAlert_MoreGame::getProfilePictureFromServer(const std::string& url) {
    auto self = weakSelf();
    WebFeed::getProfilePictureFromServer(url, WebFeed::PictureKind::Icon,
                                         [self](const eng::HttpResponse& r) {
                                             if (auto layer = self.lock()) layer->onIcon(r);
                                         });
}

// The answer does not say which entry it belongs to; counter does. That holds only because the
// next picture is requested after the previous one has been handled, so requests must not run side
// by side.
void RingAlert_MoreGame::onIcon(const eng::HttpResponse& response) {
    // A failed picture asks for no successor and never reaches kAllIconsIn, so the next opening
    // goes to the network again.
    if (!answered(response) || state.popUp.AlertIndex_MoreGame != kWorking) return;
    if (!state.nav.isSplash) {
        // The title screen has been left: the chain ends here.
        state.popUp.AlertIndex_MoreGame = 0;
        PopUps::signalClosed(state);
        return;
    }
    int shown = shownEntries();
    auto texture = WebFeed::decodePicture(response);
    if (!texture || counter >= shown) return;  // a picture the decoder refuses ends the chain
    if (icons[counter]) setIcon(*icons[counter], texture);
    // Kept in the shared state, beyond the life of this layer, for a later buildList(true).
    state.feed.webTexture[counter] = texture;
    // From here counter is both the number of icons in and the index of the next. With three
    // shown, the answers raise it to 1, 2 and 3: the first reveals the list and requests icon 1,
    // the second requests icon 2, the third marks the set complete.
    ++counter;
    if (counter == 1) showList();
    if (counter <= shown - 1)
        getProfilePictureFromServer(state.feed.webStrIconURL[counter]);
    else
        state.feed.isLoadedAllImageFromServer = FeedCache::kAllIconsIn;
}

// Runs once per layer, on the first icon; the remaining icons fill in while the player already
// sees the list.
void RingAlert_MoreGame::showList() {
    addTouchListener();
    runEntrance();
    if (connectingOverlay) connectingOverlay->removeFromParentAndCleanup(true);
    connectingOverlay = nullptr;
    if (backdrop) backdrop->setVisible(true);
    panel->setVisible(true);
}

void RingAlert_MoreGame::runEntrance() {
    // Overshoots the resting size by a tenth and settles after 0.7 seconds.
    panel->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.5f, 1.1f * smin), eng::ScaleTo::create(0.2f, smin)}));
}

void RingAlert_MoreGame::addTouchListener() {
    // One listener per layer; a second would log every move twice.
    if (touchListener) return;
    touchListener = eng::EventListenerTouchAllAtOnce::create();
    auto logMove = [](const std::vector<eng::Touch*>& touches) {
        if (touches.empty()) return;
        eng::Vec2 p = touches[0]->getLocation();
        platform().log("Move: X= %f  and  Y=%f", p.x, p.y);
    };
    // This listener only logs moves. Taps reach the boxes and the close button through their own
    // click listeners.
    touchListener->onTouchesMoved = logMove;
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touchListener, this);
}

// The overlay counts as shown because it covers the screen while the panel is still hidden. A
// preloader does not count, whatever it has built.
bool RingAlert_MoreGame::isShown() const {
    return !isPreloader() && ((panel && panel->isVisible()) || connectingOverlay);
}

void RingAlert_MoreGame::TouchStatus(bool enabled) {
    // There is no listener until the list is revealed, so an earlier call has no effect.
    if (touchListener) touchListener->setEnabled(enabled);
}

void RingAlert_MoreGame::onwebMoreApp(eng::Button* box) {
    // A null box becomes -1, and the range check below keeps such an index away from the link
    // array.
    int entry = box ? box->getTag() : -1;
    if (!inRange(entry)) return;
    eng::AudioEngine::instance().playEffect("button.mp3");
    const std::string& link = state.feed.webStrMoregameURL[entry];
    AdmobHelper::showMoreApps(link);
    platform().log("Request to: %s", link.c_str());
}

void RingAlert_MoreGame::onwebClose() {
    eng::AudioEngine::instance().playEffect("button.mp3");
    TouchStatus(false);
    // The first step brings the panel to its resting size, since the tap may come in the middle of
    // the entrance. Shrinking follows, and onwebCloseDelay runs after 0.6 seconds.
    panel->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.3f, smin), eng::ScaleTo::create(0.3f, 0),
                               eng::CallFunc::create([this] { onwebCloseDelay(); })}));
}

void RingAlert_MoreGame::onwebCloseDelay() {
    PopUps::signalClosed(state);
    noteListClosed(state.feed);
    unscheduleAllCallbacks();
    // Also stops a chain still under way: the next icon answer fails the working check in onIcon.
    // Textures stored so far stay in the feed.
    state.popUp.AlertIndex_MoreGame = 0;
    removeFromParentAndCleanup(true);
}
