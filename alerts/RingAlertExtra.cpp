/*
 * Builds a pop-up layer whose contents depend on a number left in the shared game state, then
 * answers touches by testing sprites inside a single panel. init copies that number into kind_,
 * registers the touch listener and runs the matching builder. The touch handlers go by the live
 * number instead, so clearing it silences the dialog while its closing timer still runs. Social
 * links close through a panel animation, the exit question and the video offer through a short
 * timer; both ways end in the close signal and removal. The loading transition has no panel and
 * moves on to the next scene from a scheduled step.
 */
#include "alerts/RingAlertExtra.h"

#include "alerts/PopUps.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/GrownUpsGate.h"
#include "game/ScreenManager.h"
#include "game/Settings.h"
#include "promo/MyAds.h"

namespace {
using namespace PopUps;

// How long the game waits for the host to close it after "yes" with an ad ready (game time,
// which stands still while the host's interstitial covers the game).
constexpr float kHostCloseSeconds = 5;

// The place is in the panel picture's coordinates, because addButton makes the sprite a child of
// the panel.
struct SocialButton {
    const char* picture;
    eng::Vec2 at;
    const char* name;
};
// The order is tied to other code: buildSocialLinks makes index 3 blink, and touchSocialLinks
// passes 8 + index to closeRingAlertDelay, which opens that index of Settings::kSocialLinks. The
// button at index 2 gives step 10 and so opens link 2.
constexpr SocialButton kSocialButtons[4] = {
    {"BT_facebook.png", {143, 200}, "facebookButton"},
    {"BT_twitter.png", {268, 200}, "twitterButton"},
    {"BT_youtube.png", {393, 200}, "youtubeButton"},
    {"privacy.png", {268, 110}, "privacyButton"},
};

// The exit alert's two variants: on the title screen, and in every other scene.
struct ExitLayout {
    const char* panel;
    const char* close;
    eng::Vec2 closeAt;
    const char* second;
    eng::Vec2 secondAt;
    const char* third;  // nullptr: none
    eng::Vec2 thirdAt;
};
// The second slot means something different in each variant: here touchExit ends the game with it,
// while in kGameExit it leads back to the splash scene.
constexpr ExitLayout kTitleExit = {"Alert_Exit2.png", "BT_no.png", {363, 125}, "BT_yes1.png",
                                   {173, 125},        nullptr,     {}};
constexpr ExitLayout kGameExit = {
    "Alert_Exit.png", "BT_Exit_Close.png",  {498, 348}, "BT_Exit_No_now.png",
    {173, 125},       "BT_Exit_Rateus.png", {363, 125}};

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}
}  // namespace

// The state is kept by reference, so it has to outlive the layer.
std::shared_ptr<RingAlertExtra> RingAlertExtra::create(GameState& state) {
    auto layer = std::make_shared<RingAlertExtra>(state);
    return layer->init() ? layer : nullptr;
}

bool RingAlertExtra::init() {
    if (!eng::Layer::init()) return false;
    setName("ringAlertExtra");
    // Copied so that kind() and isShown() keep their answer after a close path has set
    // AlertIndexEx back to kNoAlert.
    kind_ = state.popUp.AlertIndexEx;
    touchListener = eng::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const auto& t) { onTouchesBegan(t); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touchListener, this);

    auto* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    origin = director->getVisibleOrigin();
    // Sets the inherited sx, sy and smin. The builders and animations read them, so this has to
    // come before the first one runs.
    ScreenScale::operator=(ScreenScale::forVisible(visibleSize));

    // Every kind of this alert (all below the web pop-ups' kinds) dims the scene.
    if (state.popUp.AlertIndexEx < kMoreGamesWorking) addBackdrop();
    switch (kind_) {
        case kSocialLinks:
            buildSocialLinks();
            break;
        case kExit:
            buildExit();
            break;
        case kVideoOffer:
            buildVideoOffer();
            break;
        case kLoadingTransition:
            buildLoadingTransition();
            break;
        default:
            break;
    }
    // An unknown kind succeeds too: the layer then has no panel, and onTouchesBegan returns at its
    // panel check.
    return true;
}

// Width and height are scaled separately so that the dimming follows the screen's proportions,
// whereas the panel takes the single factor smin and keeps its own. Without the picture the alert
// works undimmed.
void RingAlertExtra::addBackdrop() {
    auto dim = eng::Sprite::create("black_screen.png");
    if (!dim) return;
    dim->setPosition(384 * sx, 512 * sy);
    dim->setScale(sx, sy);
    dim->setOpacity(180);
    dim->setName("backdrop");
    backdrop = dim.get();
    addChild(dim);
}

// A start scale of 0 keeps the panel unseen until its entrance animation; smin starts it at its
// resting size.
void RingAlertExtra::addPanel(const std::string& picture, float startScale) {
    auto p = eng::Sprite::create(picture);
    if (!p) p = eng::Sprite::create();  // a missing picture still leaves a working alert
    p->setPosition(384 * sx, 512 * sy);
    p->setScale(startScale);
    p->setName("panel");
    panel = p.get();
    addChild(p);
}

// Has to follow addPanel. The returned pointer does not own the sprite, the panel does; it is null
// when the picture is missing, and hits() then treats the button as never touched.
eng::Sprite* RingAlertExtra::addButton(const std::string& picture, eng::Vec2 at,
                                       const std::string& name) {
    auto b = eng::Sprite::create(picture);
    if (!b || !panel) return nullptr;
    b->setPosition(at);
    b->setName(name);
    panel->addChild(b);
    return b.get();
}

// Swells to 1.1 times the resting size and settles within 0.4 seconds. touchExit and
// touchVideoOffer do not wait for running actions, so their buttons answer during the entrance
// already.
void RingAlertExtra::runPopEntrance() {
    panel->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.1f * smin),
                               eng::ScaleTo::create(0.2f, smin), eng::DelayTime::create(0.5f)}));
}

void RingAlertExtra::buildSocialLinks() {
    audio().playEffect("popup_open.mp3");
    addPanel("social_media_alert.png", 0);
    for (int i = 0; i < 4; ++i)
        socialButtons[i] =
            addButton(kSocialButtons[i].picture, kSocialButtons[i].at, kSocialButtons[i].name);
    if (eng::Sprite* privacy = socialButtons[3]) {
        // The second picture lies centred on the privacy button and is shown and hidden every 0.2
        // seconds. As a child it also follows the button's tap animation.
        if (auto blink = eng::Sprite::create("privacy1.png")) {
            eng::Size cs = privacy->getContentSize();
            blink->setPosition(cs.width / 2, cs.height / 2);
            blink->setVisible(false);
            blink->setName("privacyBlink");
            blink->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::DelayTime::create(0.2f), eng::Show::create(),
                                       eng::DelayTime::create(0.2f), eng::Hide::create()})));
            privacy->addChild(blink);
        }
    }
    closeButton = addButton("web_close.png", {505, 364}, "closeButton");
    // Width and height are squeezed in turn before the panel settles, which makes it wobble. The
    // sequence lasts 0.2 + 0.5 + 0.3 + 0.3 = 1.3 seconds, and touchSocialLinks ignores taps for
    // that long because it requires a panel without running actions.
    panel->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f), eng::ScaleTo::create(0.5f, smin, 0.95f * smin),
         eng::ScaleTo::create(0.3f, 0.95f * smin, smin), eng::ScaleTo::create(0.3f, smin)}));
}

void RingAlertExtra::buildExit() {
    const ExitLayout& layout =
        state.nav.indexScene == Navigation::kOnTitle ? kTitleExit : kGameExit;
    addPanel(layout.panel, smin);
    closeButton = addButton(layout.close, layout.closeAt, "closeButton");
    secondButton = addButton(layout.second, layout.secondAt, "secondButton");
    if (layout.third) thirdButton = addButton(layout.third, layout.thirdAt, "thirdButton");
    runPopEntrance();
}

void RingAlertExtra::buildVideoOffer() {
    addPanel("Alert_video_ad.png", smin);
    secondButton = addButton("BT_video_ad.png", {268, 90}, "videoButton");
    closeButton = addButton("BT_Exit_Close.png", {498, 348}, "closeButton");
    runPopEntrance();
}

void RingAlertExtra::buildLoadingTransition() {
    AdmobHelper::hideAd();
    state.banners.AdManage = true;
    if (auto ads = MyAds::create(state)) addChild(ads, kBannerZ, kBannerTag);
    // init has already added the backdrop for this kind; zero width keeps the node but makes it
    // invisible.
    if (backdrop) backdrop->setScaleX(0);
    // The scene change waits for a scheduled call, because init is still running here and the
    // layer has no parent yet.
    schedule([this](float) { updateLines(); }, 0.01f, "updateLines");
}

void RingAlertExtra::updateLines() {
    AdmobHelper::isAvailAd();
    auto& flags = HostFlags::process();
    // The ready flag is used up only when the transition was opened for the interstitial offer.
    // The offer index is cleared in either case, so the next transition does not inherit it.
    if (state.popUp.adTypeIndex == kOfferInterstitial && flags.isAvail) flags.isAvail = false;
    state.popUp.adTypeIndex = 0;
    // Makes this a single step: without it the callback would ask for the scene again on later
    // ticks.
    unschedule("updateLines");
    // Any other tag leaves the current scene in place.
    if (state.popUp.loadingScreenTag == kToStove)
        ScreenManager::onPancake_Level2();
    else if (state.popUp.loadingScreenTag == kToDecoration)
        ScreenManager::onDecoration();
}

bool RingAlertExtra::isShown() const {
    return kind_ == kSocialLinks || kind_ == kExit || kind_ == kVideoOffer;
}

void RingAlertExtra::TouchStatus(bool enabled) {
    if (touchListener) touchListener->setEnabled(enabled);
}

void RingAlertExtra::DelaySound(int n) {
    if (n == 1) audio().playEffect("popup_open.mp3");
    if (n == 2) audio().playEffect("pop_up_close.mp3");
}

// Step 1 ends the pop-up. Steps 8 to 11 open a social link through the grown-ups gate and leave
// the pop-up standing; other values do nothing.
void RingAlertExtra::closeRingAlertDelay(int step) {
    if (step == 1) {
        PopUps::signalClosed(state);
        removeFromParentAndCleanup(true);
        return;
    }
    if (step >= 8 && step <= 11) GrownUpsGate::openURL(Settings::kSocialLinks[step - 8]);
}

// The signal and the state come first, since removal may release the layer and with it the state
// reference.
void RingAlertExtra::someDelayToSet() {
    PopUps::signalClosed(state);
    state.popUp.AlertIndexEx = kNoAlert;
    removeFromParentAndCleanup(true);
}

void RingAlertExtra::playButtonSound() {
    audio().playEffect("button.mp3");
}

// The point has to be in the panel's space, because a bounding box is given in the coordinates of
// the button's parent.
bool RingAlertExtra::hits(eng::Sprite* button, eng::Vec2 inPanel) const {
    return button && button->getBoundingBox().containsPoint(inPanel);
}

// Callers also clear AlertIndexEx themselves, so a second tap within the quarter second finds no
// matching case and cannot start another close.
void RingAlertExtra::closeAfterQuarterSecond() {
    scheduleOnce([this](float) { someDelayToSet(); }, 0.25f, "someDelayToSet");
}

void RingAlertExtra::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // Only the first touch of a group counts, and a pop-up lying above this one keeps the touches
    // to itself.
    if (touches.empty() || !panel || !Popup::isTopmost(this)) return;
    eng::Vec2 inPanel = panel->convertToNodeSpace(touches[0]->getLocation());
    // The kind is read again on every touch: the close paths reset it and so end all reactions.
    switch (state.popUp.AlertIndexEx) {
        case kSocialLinks:
            touchSocialLinks(inPanel);
            break;
        case kExit:
            touchExit(inPanel);
            break;
        case kVideoOffer:
            touchVideoOffer(inPanel);
            break;
        default:
            break;
    }
}

void RingAlertExtra::touchSocialLinks(eng::Vec2 inPanel) {
    if (hits(closeButton, inPanel) && closeButton->isVisible() &&
        panel->getNumberOfRunningActions() == 0) {
        playButtonSound();
        touchListener->setEnabled(false);
        closeButton->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 0.92f), eng::ScaleTo::create(0.2f, 1)}));
        // Takes 0.4 + 0.5 + 0.5 + 0.5 = 1.9 seconds until the layer is removed. The running
        // sequence also makes the loop below skip every social button for this same touch.
        panel->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.4f), eng::ScaleTo::create(0.5f, 0.95f * smin, smin),
             eng::ScaleTo::create(0.5f, smin, 0.95f * smin), eng::Hide::create(),
             eng::FadeTo::create(0.5f, 0),
             eng::CallFunc::create([this] { closeRingAlertDelay(1); })}));
    }
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* b = socialButtons[i];
        if (!hits(b, inPanel) || panel->getNumberOfRunningActions() != 0) continue;
        playButtonSound();
        TouchStatus(false);
        // Touches stay off for 0.2 + 0.2 + 0.1 = 0.5 seconds. They come back just before the link
        // opens, so the dialog is usable when the player returns.
        b->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 0.9f), eng::ScaleTo::create(0.2f, 1),
             eng::DelayTime::create(0.1f), eng::CallFunc::create([this] { TouchStatus(true); }),
             eng::CallFunc::create([this, i] { closeRingAlertDelay(8 + i); })}));
    }
}

// Returns true when the tap was taken, so that the caller does not test its other buttons as well.
bool RingAlertExtra::closeButtonTapped(eng::Vec2 inPanel) {
    if (!hits(closeButton, inPanel)) return false;
    playButtonSound();
    closeAfterQuarterSecond();
    state.popUp.AlertIndexEx = kNoAlert;
    return true;
}

void RingAlertExtra::touchExit(eng::Vec2 inPanel) {
    if (closeButtonTapped(inPanel)) return;
    if (hits(secondButton, inPanel)) {
        // Cleared first so that further taps are ignored while the game ends, the ad loads or the
        // scene changes.
        state.popUp.AlertIndexEx = kNoAlert;
        audio().stopAllEffects();
        playButtonSound();
        if (state.nav.indexScene == Navigation::kOnTitle) {
            if (HostFlags::process().isAvail) {
                HostFlags::process().isAvail = false;
                AdmobHelper::setValueForCheckScreen("closeApp");
                AdmobHelper::loadAdmob();
                // The host closes the game after its interstitial; if it has not, the child
                // gets the question back instead of a dead dialog.
                scheduleOnce([this](float) { state.popUp.AlertIndexEx = kExit; }, kHostCloseSeconds,
                             "giveDialogBack");
            } else {
                eng::Director::getInstance()->end();
            }
            return;
        }
        // Moved far off the screen rather than removed: the timer started next belongs to this
        // layer and still has to leave the close signal.
        setPosition(50000, 50000);
        closeAfterQuarterSecond();
        ScreenManager::onSplash();
        return;
    }
    // The dialog stays open after this button. On the title screen the pointer is null, so hits()
    // refuses it.
    if (hits(thirdButton, inPanel)) {
        playButtonSound();
        AdmobHelper::showMoreApps(Settings::kStoreDetailsPage);
    }
}

void RingAlertExtra::touchVideoOffer(eng::Vec2 inPanel) {
    if (closeButtonTapped(inPanel)) return;
    if (hits(secondButton, inPanel)) {
        audio().stopAllEffects();
        playButtonSound();
        // The close is under way before the video is asked for, so it does not depend on how the
        // video ends.
        closeAfterQuarterSecond();
        state.popUp.AlertIndexEx = kNoAlert;
        AdmobHelper::loadAdcolony_Reward();
    }
}
