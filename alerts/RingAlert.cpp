#include "alerts/RingAlert.h"

#include <algorithm>
#include <cmath>

#include "alerts/PopUps.h"
#include "engine/CompositeActions.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/PictureWriter.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "game/StoredKeys.h"
#include "promo/PosterSnapshot.h"
#include "promo/WebFeed.h"

namespace {

// Where the poster waits, stops and closes, by orientation: screen points are design points
// (x·sx, y·sy).
struct PosterLayout {
    const char* placeholder;
    float centreX;
    float stops[3];  // rise above the centre, dip below it, settle
    // The close button's centre on the publisher's picture of this shape, near its top-right
    // corner; a picture of another size has it at the same place relative to its size.
    eng::Vec2 closeAt;
    eng::Size picture;
    int orientation;  // what the saved poster of a turn is keyed by
};

// The stops swing around the resting height: 384 + 30, 384 - 30, then 384. The portrait poster
// swings by 40 around 512.
const PosterLayout kLandscape = {"web_poster1.png", 512,        {414, 354, 384},
                                 {885, 655},        {960, 720}, 1};
const PosterLayout kPortrait = {
    "web_posterPortrait.png", 384, {552, 472, 512}, {655, 885}, {720, 960}, 2};

// Scales each axis by itself: a landscape picture of 480 x 360 has the button at 885 * 480 / 960 =
// 442.5 and 655 * 360 / 720 = 327.5.
eng::Vec2 closeButtonOn(eng::Size picture, const PosterLayout& layout) {
    return {layout.closeAt.x * picture.width / layout.picture.width,
            layout.closeAt.y * picture.height / layout.picture.height};
}

const PosterLayout& layoutFor(const WebScreen& screen) {
    return screen.landscape ? kLandscape : kPortrait;
}

constexpr float kBelowScreenY = -1500;
constexpr float kEntranceSeconds[3] = {0.4f, 0.2f, 0.2f};
constexpr float kExitSeconds[3] = {0.3f, 0.3f, 0.4f};
constexpr float kShrinkSeconds = 0.3f;
constexpr float kBackdropFadeSeconds = 1;
constexpr unsigned char kBackdropOpacity = 145;

const char* const kBannerFile = "bannerFile.json";

eng::Store& store() {
    return eng::Store::instance();
}
eng::Platform& platform() {
    return eng::Platform::instance();
}

}  // namespace

std::shared_ptr<RingAlert> RingAlert::create(GameState& state) {
    auto layer = std::make_shared<RingAlert>(state);
    return layer->init() ? layer : nullptr;
}

std::string RingAlert::posterFileName(int turn) {
    return "webPoster" + std::to_string(turn) + ".png";
}

bool RingAlert::init() {
    if (!eng::Layer::init()) return false;
    setName("webPoster");
    screen = WebScreen::current(state.nav);
    ScreenScale::operator=(screen);
    eng::TextureCache::instance().removeUnusedTextures();
    kind_ = state.popUp.AlertIndex;
    if (kind_ == kTitlePoster)
        buildTitlePoster();
    else if (kind_ == kCachedPoster)
        buildCachedPoster();
    return true;
}

// For network replies, which may arrive after the layer has been removed; lock() then gives null
// and the reply is dropped.
std::weak_ptr<RingAlert> RingAlert::weakSelf() {
    return std::static_pointer_cast<RingAlert>(sharedFromThis());
}

eng::Vec2 RingAlert::stop(int index) const {
    return {layoutFor(screen).centreX * sx, layoutFor(screen).stops[index] * sy};
}

eng::Vec2 RingAlert::startPosition() const {
    return {layoutFor(screen).centreX * sx, kBelowScreenY * sy};
}

// Without a connection no poster is made, so isShown() stays false. Otherwise the hidden poster is
// built before the request, so that a reply finds a sprite to fill.
void RingAlert::buildTitlePoster() {
    if (!AdmobHelper::isInternetConnected()) return;
    // A stored turn outside 1..5 (a damaged or foreign file) would stop the rotation for good.
    turn_ = store().getInt(StoredKeys::kPosterTurnIndex);
    if (turn_ < 1 || turn_ > kTurns) turn_ = 1;
    addPoster();
    addTouchListener();
    requestBannerDocument();
}

void RingAlert::buildCachedPoster() {
    int last = store().getInt(StoredKeys::kLastPosterWas);
    turn_ = store().getBool(StoredKeys::posterLoadedInCache(last)) ? last : -1;
    auto texture = turn_ > 0 ? readSavedPoster(turn_) : nullptr;
    if (!texture) {
        // Nothing closed yet, or its file is gone: nothing to show.
        PopUps::signalClosed(state);
        unscheduleAllCallbacks();
        state.popUp.AlertIndex = 0;
        removeOnFirstFrame();
        return;
    }
    addPoster();
    addTouchListener();
    showPoster(texture, Picture::Saved);
}

void RingAlert::removeOnFirstFrame() {
    // Set-up runs before the opener adds the layer, so it leaves on its first frame.
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, 0, "removeSelf");
}

void RingAlert::addPoster() {
    auto p = eng::Sprite::create(layoutFor(screen).placeholder);
    if (!p) p = eng::Sprite::create();
    p->setPosition(startPosition());
    p->setScale(smin);
    p->setVisible(false);
    p->setName("poster");
    poster = p.get();
    addChild(p);

    if (auto close = eng::Button::create("web_close.png")) {
        close->setZoomScale(0.01f);
        // The button takes its own touches: under another pop-up it must not close the poster.
        close->addClickEventListener([this](eng::Button*) {
            if (Popup::isTopmost(this)) onwebClose();
        });
        // Placed again on the real picture when it is shown.
        close->setPosition(closeButtonOn(poster->getContentSize(), layoutFor(screen)));
        close->setName("posterCloseButton");
        closeButton = close.get();
        poster->addChild(close);
    }
}

void RingAlert::addTouchListener() {
    touchListener = eng::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const auto& t) { onTouchesBegan(t); };
    touchListener->onTouchesMoved = [this](const auto& t) { onTouchesMoved(t); };
    touchListener->onTouchesEnded = [](const auto&) {};
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touchListener, this);
}

void RingAlert::TouchStatus(bool enabled) {
    if (touchListener) touchListener->setEnabled(enabled);
}

void RingAlert::requestBannerDocument() {
    auto self = weakSelf();
    WebFeed::getDocument(WebFeed::address(Settings::kBannerPath), "GET test1",
                         [self](const eng::HttpResponse& r) {
                             if (auto layer = self.lock()) layer->onBannerDocument(r);
                         });
}

void RingAlert::onBannerDocument(const eng::HttpResponse& response) {
    if (!WebFeed::checkResponse(response)) {
        if (state.popUp.AlertIndex == kTitlePoster) closeAtOnce();
        return;
    }
    if (state.popUp.AlertIndex == kTitlePoster && !state.nav.isSplash)
        return;  // the player has left the title
    platform().log("%s", "");
    writeFileFromRequest(response, kBannerFile);
}

void RingAlert::writeFileFromRequest(const eng::HttpResponse& response,
                                     const std::string& fileName) {
    WebFeed::writeFileFromRequest(response, fileName, true);
    loadDataWithRapidJson(response);
}

void RingAlert::loadDataWithRapidJson(const eng::HttpResponse& response) {
    auto doc = WebFeed::loadDataWithRapidJson(response, kBannerFile);
    std::string member = "banner" + std::to_string(turn_);
    auto posters =
        doc ? WebFeed::objectsOf(*doc, member.c_str()) : std::vector<const WebFeed::Object*>{};
    if (posters.empty()) {
        closeAtOnce();
        return;
    }
    const WebFeed::Object& last = *posters.back();
    state.feed.webPosterURL =
        WebFeed::text(last, screen.landscape ? "bannerlandscape" : "bannerportrait");
    state.feed.webPosterGameLink = WebFeed::text(last, "ituneslink");

    std::string oldLink = store().getString(StoredKeys::posterGameLink(turn_));
    store().setString(StoredKeys::posterGameLink(turn_), state.feed.webPosterGameLink);
    bool sameShape =
        store().getInt(StoredKeys::posterOrientation(turn_)) == layoutFor(screen).orientation;
    if (oldLink == state.feed.webPosterGameLink && sameShape &&
        store().getBool(StoredKeys::posterLoadedInCache(turn_))) {
        if (auto saved = readSavedPoster(turn_)) {
            showPoster(saved, Picture::Saved);
            return;
        }
        // The saved file is gone or damaged: fetch the picture again.
    }
    getProfilePictureFromServer(state.feed.webPosterURL);
}

void RingAlert::getProfilePictureFromServer(const std::string& url) {
    auto self = weakSelf();
    WebFeed::getProfilePictureFromServer(url, WebFeed::PictureKind::Poster,
                                         [self](const eng::HttpResponse& r) {
                                             if (auto layer = self.lock())
                                                 layer->onPosterPicture(r);
                                         });
}

void RingAlert::onPosterPicture(const eng::HttpResponse& response) {
    if (state.popUp.AlertIndex != kTitlePoster || !state.nav.isSplash) return;
    // A failed download, or a picture the decoder refuses, shows nothing.
    if (auto texture = WebFeed::decodePicture(response)) showPoster(texture, Picture::Downloaded);
}

std::shared_ptr<eng::Texture> RingAlert::readSavedPoster(int turn) const {
    eng::PictureWriter::instance().waitIdle();  // a poster still being written is read whole
    eng::Image image;
    std::string path = eng::FileUtils::instance().getWritablePath() + posterFileName(turn);
    if (!image.initWithFile(path)) return nullptr;
    return eng::Texture::create(std::move(image));
}

void RingAlert::showPoster(std::shared_ptr<eng::Texture> texture, Picture picture) {
    if (!closeButton || !texture || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0) {
        // A poster that could not be closed must never be shown.
        closeAtOnce();
        return;
    }
    if (kind_ == kTitlePoster && Popup::anyOpenIn(getParent(), this)) {
        // Another pop-up is open: the poster waits until it has closed.
        waitingPicture = std::move(texture);
        waitingKind = picture;
        schedule([this](float) { showWaitingPoster(); }, 0, "waitForTop");
        return;
    }
    if (kind_ == kTitlePoster) state.feed.isWebPosterLoaded = FeedCache::kPosterOnScreen;
    poster->setTexture(std::move(texture));
    poster->setVisible(true);
    // A saved picture was drawn at its shown size already; either kind is fitted to the screen.
    restingScale = fittedScale(picture == Picture::Saved ? 1 : smin);
    poster->setScale(restingScale);
    placeCloseButton();

    if (!backdrop) {
        if (auto dim = eng::Sprite::create("black_screen.png")) {
            dim->setPosition(screen.centre());
            screen.cover(*dim);
            dim->setOpacity(0);
            dim->setName("posterBackdrop");
            dim->runAction(eng::FadeTo::create(kBackdropFadeSeconds, kBackdropOpacity));
            backdrop = dim.get();
            addChild(dim, -1);
        }
    }

    poster->stopAllActions();
    poster->setPosition(startPosition());
    std::vector<std::shared_ptr<eng::Action>> steps;
    for (int i = 0; i < 3; ++i) steps.push_back(eng::MoveTo::create(kEntranceSeconds[i], stop(i)));
    savePending = picture == Picture::Downloaded;
    if (savePending) steps.push_back(eng::CallFunc::create([this] { generatePosterImage(); }));
    poster->runAction(eng::Sequence::create(steps));
}

void RingAlert::showWaitingPoster() {
    if (Popup::anyOpenIn(getParent(), this)) return;
    unschedule("waitForTop");
    // Taken out of the member first, so that isOpen() no longer counts a waiting picture once the
    // poster is on show.
    auto texture = std::move(waitingPicture);
    waitingPicture = nullptr;
    showPoster(std::move(texture), waitingKind);
}

// Shrinks below the wanted scale if the picture would overflow: at scale 1 a 2048 x 768 picture on
// a 1024 x 768 screen gets min(1, 0.5, 1) = 0.5. It never enlarges beyond the scale passed in.
float RingAlert::fittedScale(float scale) const {
    eng::Size picture = poster->getContentSize();
    return std::min(
        {scale, screen.visible.width / picture.width, screen.visible.height / picture.height});
}

// Near the picture's top-right corner, drawn at scale smin whatever the picture's scale, and
// whole on the screen where the poster comes to rest, whatever the picture's size or shape.
void RingAlert::placeCloseButton() {
    eng::Size picture = poster->getContentSize();
    // The poster's scale multiplies this one, so dividing by it leaves the button at smin on
    // screen.
    closeButton->setScale(smin / restingScale);
    eng::Vec2 at = closeButtonOn(picture, layoutFor(screen));

    eng::Vec2 centre = stop(2);
    eng::Size button = closeButton->getContentSize();
    float halfW = button.width * smin / 2, halfH = button.height * smin / 2;
    // For a 960 x 720 picture at scale 1 resting at (512, 384), the button at (885, 655) is (405,
    // 295) from the picture's centre and lands at (917, 679).
    eng::Vec2 onScreen =
        centre + (at - eng::Vec2(picture.width, picture.height) / 2) * restingScale;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires, even if the screen is narrower than the button.
    onScreen.x = std::clamp(onScreen.x, halfW, std::max(halfW, screen.visible.width - halfW));
    onScreen.y = std::clamp(onScreen.y, halfH, std::max(halfH, screen.visible.height - halfH));
    // The same mapping backwards, from the screen into the picture's own points, because the
    // button is the poster's child.
    closeButton->setPosition(eng::Vec2(picture.width, picture.height) / 2 +
                             (onScreen - centre) / restingScale);
}

void RingAlert::generatePosterImage() {
    savePending = false;
    auto texture = poster ? poster->getTexture() : nullptr;
    if (!texture) return;
    // The picture as it is shown: its size times its resting scale.
    int w = static_cast<int>(texture->pixelsWide() * restingScale);
    int h = static_cast<int>(texture->pixelsHigh() * restingScale);
    auto copy = eng::Sprite::createWithTexture(texture);
    if (!copy) return;
    copy->setPosition(texture->pixelsWide() * restingScale / 2,
                      texture->pixelsHigh() * restingScale / 2);
    copy->setScale(restingScale);
    copy->setName("posterSnapshot");
    addChild(copy);
    std::string file = posterFileName(turn_);
    // Written on the picture writer's worker: the orientation is stored with the cache flag when
    // the poster is closed, and forgotten again should the write fail.
    auto written = [file, turn = turn_](bool ok) {
        if (ok) return;
        platform().log("generatePosterImage: %s not saved", file.c_str());
        store().setInt(StoredKeys::posterOrientation(turn), 0);
    };
    savedOrientation = 0;
    if (PosterSnapshot::save(*copy, w, h, file, written))
        savedOrientation = layoutFor(screen).orientation;
    else
        written(false);
    copy->setVisible(false);
}

void RingAlert::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // AlertIndexEx is left alone: it belongs to a multipurpose alert that may be open above.
    if (touches.empty() || kind_ != kTitlePoster || !poster || !poster->isVisible()) return;
    if (!Popup::isTopmost(this)) return;
    eng::Vec2 at = convertToNodeSpace(touches[0]->getLocation());
    if (!poster->getBoundingBox().containsPoint(at)) return;
    eng::AudioEngine::instance().playEffect("button.mp3");
    state.feed.webPosterGameLink = store().getString(StoredKeys::posterGameLink(turn_));
    AdmobHelper::showMoreApps(state.feed.webPosterGameLink);
    platform().log("Request to: %s", state.feed.webPosterGameLink.c_str());
}

void RingAlert::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 p = touches[0]->getLocation();
    platform().log("Move: X= %f  and  Y=%f", p.x, p.y);
}

void RingAlert::onwebClose() {
    eng::AudioEngine::instance().playEffect("button.mp3");
    TouchStatus(false);
    // Closed before its entrance ended: the picture is still saved, so the cache flag below
    // never names a missing file; the entrance gives way to the exit.
    if (savePending) generatePosterImage();
    poster->stopAllActions();
    auto closeDelay = eng::CallFunc::create([this] { onwebCloseDelay(); });

    if (kind_ == kCachedPoster) {
        poster->runAction(
            eng::Sequence::create({eng::ScaleTo::create(kShrinkSeconds, restingScale),
                                   eng::ScaleTo::create(kShrinkSeconds, 0), closeDelay}));
        return;
    }
    if (closeButton) closeButton->setEnabled(false);
    // One durable write for the three keys of the rotation.
    std::vector<eng::Store::Entry> keys = {
        {StoredKeys::posterLoadedInCache(turn_), true},
        {StoredKeys::kLastPosterWas, turn_},
        {StoredKeys::kPosterTurnIndex, turn_ + 1 > kTurns ? 1 : turn_ + 1}};
    if (savedOrientation) keys.push_back({StoredKeys::posterOrientation(turn_), savedOrientation});
    store().setAll(keys);
    poster->runAction(
        eng::Sequence::create({eng::MoveTo::create(kExitSeconds[0], stop(0)),
                               eng::MoveTo::create(kExitSeconds[1], stop(1)),
                               eng::MoveTo::create(kExitSeconds[2], startPosition()), closeDelay}));
}

void RingAlert::onwebCloseDelay() {
    PopUps::signalClosed(state);
    if (state.popUp.AlertIndex != kCachedPoster)
        state.feed.isWebPosterLoaded = FeedCache::kPosterClosed;
    unscheduleAllCallbacks();
    state.popUp.AlertIndex = 0;
    removeFromParentAndCleanup(true);
}

void RingAlert::closeAtOnce() {
    state.popUp.AlertIndex = 0;
    PopUps::signalClosed(state);
    if (getParent())
        removeFromParentAndCleanup(true);
    else
        removeOnFirstFrame();
}
