/*
 * Builds the banner strip and decides ten times a second what it shows. init() puts a backing
 * block, three in-house banners and a transparent touch sprite with a badge at one point, then
 * starts the touch listener and the checkSchedule() timer. checkSchedule() picks nothing, the
 * host's banner or the in-house ones, and in the last case counts toward rotate(). Opacity
 * switches the in-house set as a whole while visibility picks one banner within it, so neither
 * setting disturbs the other.
 */
#include "promo/MyAds.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/GrownUpsGate.h"
#include "game/Settings.h"

std::shared_ptr<MyAds> MyAds::create(GameState& state) {
    auto layer = std::make_shared<MyAds>(state);
    return layer->init() ? layer : nullptr;
}

// Has to run before blockPosition(), which uses these factors. A 1536 x 2560 portrait screen gives
// sx 2, sy 2.5 and smin 2: the block stretches by both, the banners keep their proportions by
// smin.
void MyAds::computeScale() {
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    landscape = state.nav.deviceOrientation == Navigation::kLandscape;
    sx = vs.width / (landscape ? 1024.0f : 768.0f);
    sy = vs.height / (landscape ? 768.0f : 1024.0f);
    smin = sx > sy ? sy : sx;
}

eng::Vec2 MyAds::blockPosition() const {
    bool top = Settings::kBannerAdLocation == 1;
    // Half the design width, and 50 units above the bottom edge or 51 below the top one (768 -
    // 717, 1024 - 973).
    if (landscape) return {512 * sx, (top ? 717 : 50) * sy};
    return {384 * sx, (top ? 973 : 50) * sy};
}

bool MyAds::init() {
    if (!eng::Layer::init()) return false;
    setName("myAds");
    computeScale();
    eng::Vec2 at = blockPosition();

    auto b = eng::Sprite::create(landscape ? "block_landscape.png" : "block_portraint.png");
    // An empty sprite stands in for a missing picture, so the later methods can use block,
    // banners, hitArea and badge without null checks.
    if (!b) b = eng::Sprite::create();
    b->setScale(sx, sy);
    b->setPosition(at);
    b->setName("bannerBlock");
    block = b.get();
    addChild(b);

    for (int i = 0; i < 3; ++i) {
        auto banner = eng::Sprite::create("banner_ad_" + std::to_string(i + 1) + ".png");
        if (!banner) banner = eng::Sprite::create();
        banner->setScale(smin);
        banner->setPosition(at);
        banner->setName("banner" + std::to_string(i + 1));
        banners[i] = banner.get();
        addChild(banner);
    }

    auto hit = eng::Sprite::create("banner_touch.png");
    if (!hit) hit = eng::Sprite::create();
    hit->setScale(smin);
    hit->setPosition(at);
    hit->setOpacity(0);
    hit->setName("bannerHitArea");
    hitArea = hit.get();
    addChild(hit);

    auto getIt = eng::Sprite::create("BT_get_it.png");
    if (!getIt) getIt = eng::Sprite::create();
    // In hitArea's own space, so the badge moves and scales with it.
    getIt->setPosition(630, 42);
    getIt->setName("bannerBadge");
    badge = getIt.get();
    hitArea->addChild(getIt);

    block->setVisible(false);
    setInHouseOpacity(0);
    showOnly(state.banners.BannerNo);

    auto listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const auto& t) { onTouchesBegan(t); };
    listener->onTouchesMoved = [this](const auto& t) { onTouchesMoved(t); };
    listener->onTouchesEnded = [this](const auto& t) { onTouchesEnded(t); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);

    schedule([this](float) { checkSchedule(); }, 0.1f, "checkSchedule");
    return true;
}

// The badge's opacity doubles as the record that the in-house banners are on: onTouchesBegan()
// ignores taps while it is 0.
void MyAds::setInHouseOpacity(unsigned char opacity) {
    badge->setOpacity(opacity);
    for (auto* b : banners) b->setOpacity(opacity);
}

void MyAds::checkSchedule() {
    if (state.banners.AdManage) {
        block->setVisible(false);
        setInHouseOpacity(0);
        AdmobHelper::hideAd();
        return;
    }
    block->setVisible(true);
    if (AdmobHelper::isInternetConnected() && !HostFlags::process().IsBannerShow) {
        AdmobHelper::showAd();
        setInHouseOpacity(0);
        return;
    }
    AdmobHelper::hideAd();
    setInHouseOpacity(255);
    // Only ticks with an in-house banner up are counted, 60 of 0.1 s for each banner; the count
    // stands still while the host's banner shows.
    if (++state.banners.BannerSec >= kUpdatesPerBanner) rotate();
}

void MyAds::rotate() {
    state.banners.BannerSec = 0;
    // WhichGame runs 1, 2, 3 and back to 1, which gives banners 2, 3, 1. It has to be 0 to 3 on
    // entry, or the table below is read out of range.
    if (state.banners.WhichGame == 3) state.banners.WhichGame = 0;
    ++state.banners.WhichGame;
    static constexpr int kBannerForStep[4] = {1, 2, 3, 1};
    state.banners.BannerNo = kBannerForStep[state.banners.WhichGame];
    showOnly(state.banners.BannerNo);
}

// The banner on show is always the one whose link a tap opens.
void MyAds::showOnly(int bannerNo) {
    // A number outside 1 to 3 shows the nearest banner (0 the first, 7 the third);
    // onTouchesBegan() clamps alike, so picture and link agree.
    int shown = std::clamp(bannerNo, 1, 3) - 1;
    for (int i = 0; i < 3; ++i) banners[i]->setVisible(i == shown);
}

void MyAds::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 p = convertToNodeSpace(touches[0]->getLocation());
    if (!hitArea->getBoundingBox().containsPoint(p) || badge->getOpacity() == 0) return;
    eng::AudioEngine::instance().playEffect("button.mp3");
    auto& platform = eng::Platform::instance();
    platform.log("Banner no is %d", state.banners.BannerNo);
    static constexpr const char* kOpenLog[3] = {"Open Link 1", "Open Link 2", "Open Link3"};
    int i = std::clamp(state.banners.BannerNo, 1, 3) - 1;
    platform.log("%s", kOpenLog[i]);
    GrownUpsGate::openURL(Settings::kBannerGameLinks[i]);
}

// Moves and lifts are only logged; the link opens as the finger goes down.
void MyAds::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 p = touches[0]->getLocation();
    eng::Vec2 local = convertToNodeSpace(p);
    eng::Platform::instance().log("Move: X= %f  and  Y=%f", p.x, p.y);
    eng::Platform::instance().log("temp: X= %f  and  Y=%f", local.x, local.y);
}

void MyAds::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 p = touches[0]->getLocation();
    eng::Platform::instance().log("Move: X= %f  and  Y=%f", p.x, p.y);
}
