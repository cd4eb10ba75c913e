/*
 * Holds what the game's scenes share: scaling, the folding menu bar, sound switching, particles,
 * the banner layer and one-finger touch. init() comes first, since the positions depend on its
 * scale factors; the menu, banner and listeners are then added by calls of their own. Opening a
 * pop-up turns the touches and the menu off through TouchStatus(), and the polled checkSchedule()
 * turns them on again once the pop-up signals that it closed. The menu's enabled state also
 * decides whether the back key is heard.
 */
#include "scenes/common/GameScene.h"

#include <algorithm>

#include "alerts/PopUps.h"
#include "alerts/Popup.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/ScreenManager.h"
#include "game/Settings.h"
#include "game/StoredKeys.h"
#include "promo/MyAds.h"
#include "scenes/common/SceneKit.h"

using namespace SceneKit;

namespace {
// Equals the two 0.1 s steps of the toggle in onMenu(), after which the buttons are enabled again.
// A longer fold would let them be tapped while still sliding.
constexpr float kMenuFoldSeconds = 0.2f;
// Design x of the bar items. The last two share a column; the layout gives each its own height.
constexpr float kFoldedX = 68, kHomeX = 178, kSoundX = 288, kMoreGamesX = 700, kNextX = 700;

}  // namespace

bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    auto* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    origin = director->getVisibleOrigin();
    ScreenScale::operator=(ScreenScale::forVisible(visibleSize));
    return true;
}

// Stretches each axis by its own factor, so design points keep their place relative to the
// screen's edges.
eng::Vec2 GameScene::designPoint(eng::Vec2 design) const {
    return {design.x * sx, design.y * sy};
}

// Scales evenly by smin around the middle of the screen, design x 384: with a width of 1000 and
// smin 1, x 484 lands at 600. Heights count from the bottom, so spare height stays at the top.
eng::Vec2 GameScene::tablePoint(eng::Vec2 design) const {
    return {visibleSize.width / 2 + (design.x - 384) * smin, design.y * smin};
}

// The table is static so that the returned reference outlives the call. With no rows, DelaySound()
// does nothing.
const DelaySoundTable& GameScene::delaySounds() const {
    static const DelaySoundTable none;
    return none;
}

// With this empty list DelayParticle() returns before it plays or shows anything.
const std::vector<ParticleKind>& GameScene::particleKinds() const {
    static const std::vector<ParticleKind> none;
    return none;
}

void GameScene::playButtonSound() {
    audio().playEffect("button.mp3");
}

// `to` is a factor on smin, and `seconds` is the length of one half: 0.9 and 0.2 shrink the node
// to 90 % and back in 0.4 s. It ends at smin whatever the scale was before, so it suits only nodes
// that rest at smin.
void GameScene::bounce(eng::Node* node, float to, float seconds) {
    if (!node) return;
    node->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(seconds, to * smin), eng::ScaleTo::create(seconds, smin)}));
}

eng::Sprite* GameScene::addFullScreen(eng::Node* parent, const std::string& file,
                                      const std::string& name, int z) {
    eng::Sprite* picture = addSprite(parent, file, name, {384 * sx, 512 * sy}, z);
    picture->setScale(sx, sy);
    return picture;
}

// Null when the item could not be made, so callers have to check. `onTap` is copied into the
// item's callback, as it is needed long after this call.
std::shared_ptr<eng::MenuItemImage> GameScene::makeButton(const std::string& picture,
                                                          const std::string& name,
                                                          std::function<void()> onTap) {
    auto item = eng::MenuItemImage::create(picture, picture, [onTap](eng::MenuItem*) { onTap(); });
    if (!item) return nullptr;
    item->setScale(smin);
    item->setName(name);
    return item;
}

std::shared_ptr<eng::Menu> GameScene::makeMenu(
    const std::vector<std::shared_ptr<eng::MenuItem>>& items, const std::string& name) {
    auto m = eng::Menu::createWithArray(items);
    if (!m) return nullptr;
    // With the menu at the origin, the items' positions can be given directly as scene positions.
    m->setPosition(0, 0);
    m->setName(name);
    // TouchStatus(), onHome() and acceptsBackKey() act on this pointer, so a second makeMenu()
    // call redirects them to the newer menu. It does not own the menu: the caller has to add the
    // returned one to the scene.
    menu = m.get();
    return m;
}

void GameScene::addMenuItem(const MenuBarLayout& layout) {
    // Kept because onMenu() slides the buttons along the same height later.
    bar = layout;
    auto toggle = makeButton("BT_Menu.png", "menuToggle", [this] { onMenu(); });
    auto sound = makeButton("BT_Sound.png", "soundButton", [this] { onSound(); });
    auto home = makeButton("BT_Home.png", "homeButton", [this] { onHome(); });
    auto more = makeButton("BT_Level_MoreApps.png", "moreGamesButton", [this] { onMoreGame(); });
    auto next = makeButton("BT_Level_Next.png", "nextButton", [this] { onNextLevel(); });
    std::vector<std::shared_ptr<eng::MenuItem>> items;
    for (auto* p : {&toggle, &sound, &home, &more, &next})
        if (*p) items.push_back(*p);
    auto m = makeMenu(items, "menuBar");
    // The item pointers are set only after this check, when there is a menu to hold the items.
    if (!m) return;
    menuToggle = toggle.get();
    soundButton = sound.get();
    homeButton = home.get();
    moreGamesButton = more.get();
    nextButton = next.get();

    // Toggle, sound and home start on one spot; the latter two stay hidden until onMenu() slides
    // them out.
    eng::Vec2 folded(kFoldedX * sx, layout.y * sy);
    for (auto* item : {menuToggle, soundButton, homeButton})
        if (item) item->setPosition(folded);
    if (soundButton) soundButton->setVisible(false);
    if (homeButton) homeButton->setVisible(false);
    if (moreGamesButton) {
        moreGamesButton->setPosition(kMoreGamesX * sx, layout.y * sy);
        float step = layout.rockStep;
        // Rocks 8 degrees to either side and ends upright, where the next round begins, so the
        // loop does not jump. One round takes four steps: 2 s for a rockStep of 0.5.
        moreGamesButton->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::RotateTo::create(step, 8), eng::RotateTo::create(step, 0),
             eng::RotateTo::create(step, -8), eng::RotateTo::create(step, 0)})));
    }
    if (nextButton) {
        // The height has a part that stretches with the screen and one that scales with the
        // pictures: nextY 100 and nextYInSmin 20 at sy 2 and smin 1.5 give 230.
        nextButton->setPosition(kNextX * sx, layout.nextY * sy + layout.nextYInSmin * smin);
        // Hidden and disabled until showNextButton(); the pulse already runs meanwhile.
        nextButton->setVisible(false);
        nextButton->setEnabled(false);
        nextButton->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(0.5f, 0.95f * smin), eng::ScaleTo::create(0.5f, 1.05f * smin)})));
    }
    addChild(m, layout.menuZ);
}

// A bar item whose picture is missing was never made: the toggle folds the ones there are.
void GameScene::onMenu() {
    playButtonSound();
    float y = bar.y * sy;
    if (!menuOpen) {
        for (auto [item, x] : {std::pair{homeButton, kHomeX}, std::pair{soundButton, kSoundX}}) {
            if (!item) continue;
            item->setVisible(true);
            item->runAction(eng::MoveTo::create(kMenuFoldSeconds, {x * sx, y}));
        }
        menuOpen = true;
    } else {
        // Hide comes last in the sequence, so the buttons stay visible while they slide back under
        // the toggle.
        for (auto* item : {homeButton, soundButton})
            if (item)
                item->runAction(eng::Sequence::create(
                    {eng::MoveTo::create(kMenuFoldSeconds, {kFoldedX * sx, y}),
                     eng::Hide::create()}));
        menuOpen = false;
    }
    // No bar button that folds takes a tap during the slide, otherwise a second tap would start
    // the opposite move halfway. enableMenu() ends this after 0.2 s.
    for (auto* item : {homeButton, soundButton, menuToggle})
        if (item) item->setEnabled(false);
    if (!menuToggle) return;
    menuToggle->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.05f * smin),
                                                 eng::ScaleTo::create(0.1f, smin),
                                                 eng::CallFunc::create([this] { enableMenu(); })}));
}

void GameScene::enableMenu() {
    // The sound button answers for the home button too, as onMenu() disables them together. A
    // missing sound button counts as disabled, so the home button still comes back.
    if (!soundButton || !soundButton->isEnabled()) {
        if (homeButton) homeButton->setEnabled(true);
        if (soundButton) soundButton->setEnabled(true);
    }
    if (menuToggle) menuToggle->setEnabled(true);
}

// Sets both states, so that pressing the button does not flash the other picture. Does nothing
// without a button, which lets the sound methods call it unconditionally.
void GameScene::setSoundPictures(const std::string& picture) {
    if (!soundButton) return;
    soundButton->setNormalImage(picture);
    soundButton->setSelectedImage(picture);
}

// Brings music, effects volume and picture in line with the stored setting, which it reads but
// does not change.
void GameScene::SoundChecking() {
    if (eng::Store::instance().getBool(StoredKeys::kIsSound)) {
        // Music that is already playing is left to run on instead of starting over; volume and
        // picture are then left alone as well.
        if (!audio().isBackgroundMusicPlaying()) {
            audio().playBackgroundMusic(Settings::kBackgroundMusic, true);
            audio().setEffectsVolume(1);
            setSoundPictures("BT_Sound.png");
        }
    } else {
        audio().pauseBackgroundMusic();
        audio().setEffectsVolume(0);
        setSoundPictures("BT_Mute.png");
    }
}

void GameScene::onSound() {
    // The variant decides the details: Photo skips the bounce, and Title leaves the effects volume
    // as it is when switching off.
    SoundVariant variant = soundVariant();
    if (variant != SoundVariant::Photo) bounce(soundButton, 0.9f, 0.2f);
    playButtonSound();
    auto& store = eng::Store::instance();
    if (store.getBool(StoredKeys::kIsSound)) {
        audio().pauseBackgroundMusic();
        if (variant != SoundVariant::Title) audio().setEffectsVolume(0);
        setSoundPictures("BT_Mute.png");
        store.setBool(StoredKeys::kIsSound, false);
        return;
    }
    // Title starts the track from the beginning, the others resume it. Gameplay also starts it
    // when resuming left nothing playing, as when the sound was off from the start.
    if (variant == SoundVariant::Title) {
        audio().playBackgroundMusic(Settings::kBackgroundMusic, true);
    } else {
        audio().resumeBackgroundMusic();
        if (variant == SoundVariant::Gameplay && !audio().isBackgroundMusicPlaying())
            audio().playBackgroundMusic(Settings::kBackgroundMusic, true);
    }
    audio().setEffectsVolume(1);
    setSoundPictures("BT_Sound.png");
    store.setBool(StoredKeys::kIsSound, true);
}

void GameScene::onHome() {
    // Before the button sound, which would otherwise be cut off with the rest.
    if (stopsEffectsOnHome()) audio().stopAllEffects();
    playButtonSound();
    // Keeps a second tap from asking for the scene change again.
    if (menu) menu->setEnabled(false);
    ScreenManager::onSplash();
}

void GameScene::onMoreGame() {
    bounce(moreGamesButton, 1.05f, 0.2f);
    playButtonSound();
    // The pop-up needs both a connection and a loaded list; failing either, the publisher's page
    // is opened instead.
    if (AdmobHelper::isInternetConnected() && state.feed.isLoadMoreGames) {
        // Called while the touches are still on: after TouchStatus(false) the scene no longer
        // hears a held finger lift.
        letGoBeforePopUp();
        TouchStatus(false);
        PopUps::open(*this, state, PopUps::PopUp::MoreGames);
        return;
    }
    AdmobHelper::showMoreApps(Settings::kPublisherSearchPage);
}

void GameScene::onRateUs() {
    playButtonSound();
    AdmobHelper::showMoreApps(Settings::kStoreDetailsPage);
}

// Switches the scene's touches and its menu together; either may be missing. As acceptsBackKey()
// looks at the menu, this governs the back key too.
void GameScene::TouchStatus(bool enabled) {
    // The lift of a finger that is down now will not be heard: it leads no longer.
    if (!enabled) leadFinger_ = kNoFinger;
    if (touchListener) touchListener->setEnabled(enabled);
    if (menu) menu->setEnabled(enabled);
}

bool GameScene::popUpOpen() const {
    return Popup::anyOpenIn(this);
}

// Nothing calls the scene back when a pop-up closes, so a scene that opens one has to keep this
// running, for instance through scheduleCheck(), or its touches stay off.
void GameScene::checkSchedule() {
    if (PopUps::takeClosedSignal(state)) TouchStatus(true);
}

void GameScene::onFeedBackSound() {
    uint32_t r = eng::Platform::instance().random32() % kPraiseVoices.size();
    audio().playEffect(kPraiseVoices[r]);
}

void GameScene::DelayParticle(int kind, eng::Node* node, eng::Vec2 position) {
    const auto& kinds = particleKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [kind](const ParticleKind& k) { return k.kind == kind; });
    // An unknown kind does nothing at all. For a known one the sound, the next button and the
    // praise come even if no emitter can be made.
    if (it == kinds.end()) return;
    audio().playEffect("particle.mp3");
    if (it->enableNextButton) showNextButton();
    // A kind without a file of its own gets one of five at random, fW_0.plist to fW_4.plist.
    std::string plist =
        it->plist ? it->plist
                  : "fW_" + std::to_string(eng::Platform::instance().random32() % 5) + ".plist";
    // Parent and position are chosen by the same flag, because the position is read in the
    // parent's space.
    eng::Node* parent = it->onBackground ? background : node;
    eng::Vec2 at = it->onBackground ? it->backgroundPoint : position;
    if (parent) {
        if (auto emitter = eng::ParticleSystemQuad::create(plist)) {
            // No pointer to the emitter is kept, so it has to remove itself when it is done.
            emitter->setAutoRemoveOnFinish(true);
            emitter->setPosition(at);
            if (it->globalZOne) emitter->setGlobalZOrder(1);
            parent->addChild(emitter);
        }
    }
    if (it->praiseAfter) onFeedBackSound();
}

void GameScene::ArrowMove(eng::Sprite* sprite, eng::Vec2 p, int degrees, int motion) {
    if (!sprite) return;
    sprite->setVisible(true);
    // Ends the loop of an earlier call, which would otherwise pull the sprite back to its old
    // place.
    sprite->stopAllActions();
    sprite->setPosition(p);
    sprite->setRotation(static_cast<float>(degrees));
    std::shared_ptr<eng::Action> loop;
    // Motion 1 sways 60 design units to either side in 1.2 s, motion 2 bobs 10 units up and down;
    // with any other value the sprite stands still at p.
    if (motion == 1) {
        eng::Vec2 d(60 * sx, 0);
        loop =
            eng::Sequence::create({eng::MoveTo::create(0.3f, p - d), eng::MoveTo::create(0.3f, p),
                                   eng::MoveTo::create(0.3f, p + d), eng::MoveTo::create(0.3f, p)});
    } else if (motion == 2) {
        eng::Vec2 d(0, 10);
        loop =
            eng::Sequence::create({eng::MoveTo::create(0.2f, p - d), eng::MoveTo::create(0.2f, p),
                                   eng::MoveTo::create(0.2f, p + d)});
    }
    if (loop) sprite->runAction(eng::RepeatForever::create(loop));
}

// The first row with this number wins. A row without an effect is a stop mark: it silences the
// effects that are playing.
void GameScene::DelaySound(int n) {
    for (const DelaySoundRow& row : delaySounds()) {
        if (row.n != n) continue;
        if (row.effect)
            audio().playEffect(row.effect, row.loop);
        else
            audio().stopAllEffects();
        return;
    }
}

std::shared_ptr<MyAds> GameScene::addBanner(const BannerRow& row) {
    if (row.hostCall == BannerHostCall::Hide)
        AdmobHelper::hideAd();
    else
        AdmobHelper::showAd();
    if (row.interstitial == Interstitial::Admob) AdmobHelper::loadAdmob();
    if (row.interstitial == Interstitial::ChartBoost) AdmobHelper::loadChartBoost();
    // Set before the layer exists, since its timer reads it. From its first tick the layer shows
    // or hides the host's banner itself, so the host call above covers only the moment until then.
    state.banners.AdManage = row.adManage;
    auto ads = MyAds::create(state);
    if (ads) addChild(ads, PopUps::kBannerZ, PopUps::kBannerTag);
    return ads;
}

void GameScene::addTouchListener() {
    touchListener = eng::EventListenerTouchAllAtOnce::create();
    // Every phase passes through leadFinger(); when it returns nothing, the scene's handler is not
    // called.
    touchListener->onTouchesBegan = [this](const auto& t) {
        if (auto lead = leadFinger(eng::TouchPhase::Began, t); !lead.empty()) onTouchesBegan(lead);
    };
    touchListener->onTouchesMoved = [this](const auto& t) {
        if (auto lead = leadFinger(eng::TouchPhase::Moved, t); !lead.empty()) onTouchesMoved(lead);
    };
    touchListener->onTouchesEnded = [this](const auto& t) {
        if (auto lead = leadFinger(eng::TouchPhase::Ended, t); !lead.empty()) onTouchesEnded(lead);
    };
    // A cancelled touch frees the lead without a call to onTouchesEnded().
    touchListener->onTouchesCancelled = [this](const auto&) { leadFinger_ = kNoFinger; };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touchListener, this);
}

// The scene plays with one finger at a time, the first one down: until it lifts, a second
// finger neither takes another tool nor moves the one held. A finger already down when the
// touches come back on (a step ran under it) becomes the lead with its first move.
std::vector<eng::Touch*> GameScene::leadFinger(eng::TouchPhase phase,
                                               const std::vector<eng::Touch*>& touches) {
    std::vector<eng::Touch*> lead;
    for (eng::Touch* t : touches) {
        if (!t) continue;
        if (leadFinger_ == kNoFinger && phase != eng::TouchPhase::Ended) leadFinger_ = t->getId();
        // While finger 3 leads, a batch of 5 and 3 yields only 3, and the lift of 5 yields
        // nothing. With no lead, which here means a lift, the first finger is passed on so that
        // the scene still hears it.
        if (t->getId() == leadFinger_ || (leadFinger_ == kNoFinger && lead.empty())) {
            lead.push_back(t);
            break;
        }
    }
    // Freed before onTouchesEnded() runs, so the next finger down can lead; the lifted touch is
    // still handed over in the result.
    if (phase == eng::TouchPhase::Ended && !lead.empty()) leadFinger_ = kNoFinger;
    return lead;
}

// Without a menu, or with it disabled by a pop-up or by onHome(), the key is ignored.
bool GameScene::acceptsBackKey() const {
    return menu && menu->isEnabled();
}

void GameScene::addBackKeyListener() {
    auto keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode) {
        if (acceptsBackKey()) openExitAlert();
    };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, this);
}

void GameScene::openExitAlert() {
    playButtonSound();
    beforeExitAlert();
    letGoBeforePopUp();
    // Also disables the menu, so another press of the back key does not open a second alert.
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::Exit);
}

// The interval bounds how long the touches stay off after a pop-up has closed.
void GameScene::scheduleCheck(float interval) {
    schedule([this](float) { checkSchedule(); }, interval, "checkSchedule");
}

// Undoes the hiding done in addMenuItem(); repeated calls do no harm.
void GameScene::showNextButton() {
    if (!nextButton) return;
    nextButton->setEnabled(true);
    nextButton->setVisible(true);
}
