/*
 * Builds the title screen and plays it in. The whole title is put together at once beneath a
 * loading layer, with its moving pieces waiting off screen or at scale zero; a timer counts that
 * layer to 100 percent, then removes it and starts the entrance, whose delays bring in the food,
 * the title, the buttons and at last the play button. Touches are asked for again when the
 * entrance ends, and a tap on play leads on to the first pancake scene a second later. Pop-ups,
 * the web poster and the new-game icon share the state in state.nav and state.feed, which decides
 * when touches may return and whether a late download is still wanted.
 */
#include "scenes/title/Splash.h"

#include "alerts/PopUps.h"
#include "engine/CompositeActions.h"
#include "engine/EaseBounceOut.h"
#include "engine/HttpClient.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ProgressTimer.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/ScreenManager.h"
#include "game/Settings.h"
#include "promo/WebFeed.h"
#include "scenes/common/SceneKit.h"

using namespace SceneKit;

namespace {

// The largest 32-bit count, for a Repeat meant to outlast the scene: at 0.7 s a pass, as on the
// rate button, it would take about 95 years to run out.
constexpr unsigned kForever = 4294967295u;

// Where the food pieces wait off screen and where they land (design points), and how long after
// loading each one starts.
struct FoodFlight {
    eng::Vec2 offScreen, landing;
    float delay;
};
// Each piece flies level over 800 points (-546 to 254, 1405 to 605), the first from the left and
// the others from the right. As every flight takes one second, they all move at the same speed;
// keep the distance when moving a landing place.
constexpr FoodFlight kFoodFlights[4] = {
    {{-546, 388}, {254, 388}, 0},
    {{1405, 285}, {605, 285}, 0},
    {{1324, 474}, {524, 474}, 1},
    {{1473, 469}, {673, 469}, 1.5f},
};

// The loading screen's sound track: a sound, then a pause (9.17 s in all).
struct TrackStep {
    const char* sound;
    float pause;
};
constexpr TrackStep kLoadingTrack[] = {
    {"main panel tap.mp3", 0.41f}, {"main panel tap.mp3", 0.41f}, {"main panel tap.mp3", 0.41f},
    {"main panel tap.mp3", 0.41f}, {"main panel tap.mp3", 0.41f}, {"main panel tap.mp3", 0.41f},
    {"main panel tap.mp3", 0.41f}, {"main panel tap.mp3", 0.41f}, {"main panel tap.mp3", 0.4f},
    {"cake_tap.mp3", 1.42f},       {"item go woosh.mp3", 0.5f},   {"item go woosh.mp3", 0.5f},
    {"item go woosh.mp3", 0.5f},   {"item go woosh.mp3", 0.5f},   {"item go woosh.mp3", 0.5f},
    {"item go woosh.mp3", 0.5f},   {"Char_jump.mp3", 1.07f},
};

}  // namespace

// The delayed sounds are looked up by the numbers runEntrance passes to DelaySound: 1 for each
// food piece, 3 for the two title pieces, 4 for the play button.
const SceneTables Splash::kTables = {
    .banner = {.hostCall = BannerHostCall::Hide,
               .adManage = true,
               .interstitial = Interstitial::None},
    .delaySounds = {{1, "whoo_came.mp3"}, {3, "popup_story_open.mp3"}, {4, "next_appear.mp3"}},
};

bool Splash::init() {
    // The title comes back after every round: its pictures (the loading screen's too, gone
    // long before a round starts) stay in memory and in GL meanwhile, so it never reads them
    // again.
    auto& textures = eng::TextureCache::instance();
    // Marked before the base init, so that pictures the base class asks for count as the title's
    // too. The matching keep call is the last step of init, after everything here has asked for
    // its pictures.
    uint64_t picturesBefore = textures.askMark();
    if (!GameScene::init()) return false;
    state.nav.indexScene = Navigation::kOnTitle;
    addBanner(kTables.banner);
    addSprites();
    addTouchListener();
    addMenuItem();
    SoundChecking();
    Generatebird();
    ForMoreAlert();
    // Must be set before requestNewGameIconWeb, which places the frame by it, and after the base
    // init, which gives sx and sy.
    iconPlace = eng::Vec2(649 * sx, 732 * sy);
    if (AdmobHelper::isInternetConnected()) {
        // onNewGameIcon accepts a picture only while this is set; the play tap clears it.
        state.nav.isSplash = true;
        PopUps::open(*this, state, PopUps::PopUp::TitlePoster);
    }
    requestNewGameIconWeb();
    // Off from the start. PlayEnable asks for touches when the entrance is over, and checkSchedule
    // when a pop-up or the poster has closed.
    TouchStatus(false);
    addBackKeyListener();
    scheduleCheck();
    textures.keepPicturesAskedForSince(picturesBefore);
    return true;
}

void Splash::addSprites() {
    background = addFullScreen(this, "splash_bg.png", "background");

    // Waits left of the screen until runEntrance makes it jump in. Its z of 10 is below the play
    // button's 11 and the loading layer's 15.
    auto t = spriteOrBlank("title.png");
    t->setPosition(-400 * sx, 749 * sy);
    t->setScale(smin);
    t->setName("title");
    title = t.get();
    addChild(t, 10);

    for (int i = 0; i < 4; ++i) {
        auto food = spriteOrBlank("food_" + std::to_string(i + 1) + ".png");
        food->setScale(smin);
        food->setName("food" + std::to_string(i + 1));
        foods[i] = food.get();
        addChild(food);
    }
    for (int i = 0; i < 4; ++i)
        foods[i]->setPosition(kFoodFlights[i].offScreen.x * sx, kFoodFlights[i].offScreen.y * sy);

    // The two pieces are children of the title, so their places are in its own points, without sx
    // and sy, and they travel with it while it jumps. One is drawn in front of the title (z 3),
    // the other behind it (z -1). runEntrance lowers them from y 800 to their places.
    auto piece1 = spriteOrBlank("title_1.png");
    piece1->setPosition(223, 800);
    piece1->setName("titlePiece1");
    titlePiece1 = piece1.get();
    title->addChild(piece1, 3);
    auto piece2 = spriteOrBlank("title_2.png");
    piece2->setPosition(387, 800);
    piece2->setName("titlePiece2");
    titlePiece2 = piece2.get();
    title->addChild(piece2, -1);
}

// One swing takes 1.2 s: to 8 degrees, back, to -8, back. A new action is made on each call, so
// that every button runs its own.
std::shared_ptr<eng::Action> Splash::rocking() const {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::RotateTo::create(0.3f, 8), eng::RotateTo::create(0.3f, 0),
                               eng::RotateTo::create(0.3f, -8), eng::RotateTo::create(0.3f, 0)}));
}

// Creates the play button, a plain sprite hit-tested in onTouchesBegan, and the four menu buttons.
// A button whose picture is missing is left out, so the rest of the menu still works without it.
void Splash::addMenuItem() {
    auto play = spriteOrBlank("play_btn1.png");
    play->setPosition(390 * sx, 130 * sy);
    // Grown from nothing in the entrance; until then its bounding box has no area to tap.
    play->setScale(0);
    play->setName("playButton");
    playButton = play.get();
    addChild(play, 11);
    if (auto shine = eng::Sprite::create("play_btn1_1.png")) {
        shine->setPosition(103, 46);
        // Anchored at the bottom centre, so the shine swings about its foot rather than about its
        // middle.
        shine->setAnchorPoint({0.5f, 0});
        shine->setName("playButtonShine");
        shine->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::RotateTo::create(0.3f, 9), eng::RotateTo::create(0.3f, 0),
             eng::RotateTo::create(0.3f, -9), eng::RotateTo::create(0.3f, 0)})));
        playButton->addChild(shine);
    }

    auto sound = makeButton("BT_Sound.png", "soundButton", [this] { onSound(); });
    auto more = makeButton("BT_Level_MoreApps.png", "moreGamesButton", [this] { onMoreGame(); });
    auto rate = makeButton("BT_Rateus_splash.png", "rateButton", [this] { onRateUs(); });
    auto info = makeButton("BT_info.png", "infoButton", [this] { onSocial(); });
    std::vector<std::shared_ptr<eng::MenuItem>> items;
    if (sound) {
        // Below the screen until the entrance lifts it, like the more-games button.
        sound->setPosition(68 * sx, -200 * sy);
        items.push_back(sound);
    }
    if (more) {
        more->setPosition(700 * sx, -200 * sy);
        items.push_back(more);
    }
    if (rate) {
        rate->setPosition(680 * sx, 955 * sy);
        rate->runAction(eng::Repeat::create(
            eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.96f * smin),
                                   eng::ScaleTo::create(0.2f, 0.9f * smin, smin)}),
            kForever));
        items.push_back(rate);
    }
    if (info) {
        info->setPosition(65 * sx, 964 * sy);
        info->setOpacity(0);
        items.push_back(info);
    }
    auto m = makeMenu(items, "titleMenu");
    // The members are raw pointers and the items are owned by the local pointers until a menu
    // takes them. Without a menu they go at the end of this method, so the members must not be set
    // before this check.
    if (!m) return;
    soundButton = sound.get();
    moreGamesButton = more.get();
    rateButton = rate.get();
    infoButton = info.get();
    addChild(m, 0);
}

// Puts up the loading layer, starts its sounds and the timer that ends it.
void Splash::Generatebird() {
    auto layer = eng::Layer::create();
    layer->setName("loadingLayer");
    loadingLayer = layer.get();
    // Above everything init places directly in the scene (the new-game frame, the highest, is at
    // 14), so the title can be built and wait unseen beneath it.
    addChild(layer, 15);

    addFullScreen(layer.get(), "loading_bg.png", "loadingBackground");

    auto rays = spriteOrBlank("loading_rays.png");
    rays->setPosition(384 * sx, 645 * sy);
    rays->setScale(smin);
    rays->setName("loadingRays");
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(5, 360)));
    layer->addChild(rays);

    if (auto food = eng::SkeletonAnimation::createWithJsonFile("food_loading_screen.json",
                                                               "food_loading_screen.atlas", 1)) {
        food->setPosition(378 * sx, 200 * sy);
        food->setScale(smin);
        food->setName("loadingAnimation");
        food->setAnimation(0, "loading_ani", false);
        layer->addChild(food);
    }

    runLoadingSoundTrack();

    auto barBack = spriteOrBlank("loading_bar_back.png");
    barBack->setPosition(384 * sx, 220 * sy);
    barBack->setScale(0, 0);
    barBack->setName("barBack");
    layer->addChild(barBack);
    if (auto inside = eng::Sprite::create("loadnig_line_inside.png")) {
        if (auto bar = eng::ProgressTimer::create(inside)) {
            bar->setType(eng::ProgressTimer::Type::Bar);
            // Only the width follows the percentage, growing from the left edge.
            bar->setBarChangeRate({1, 0});
            bar->setMidpoint({0, 1});
            bar->setPercentage(0);
            bar->setPosition(243, 23);
            bar->setName("progressBar");
            progressBar = bar.get();
            barBack->addChild(bar);
        }
    }
    // The timer runs whether or not the bar could be made: updateLines counts by itself, so a
    // missing bar picture does not hold up the entrance.
    schedule([this](float) { updateLines(); }, 0.01f, "updateLines");
}

// Turns the table into one sequence of sound, pause, sound, pause. It runs on the scene and not on
// the loading layer, so removing the layer would not cut it short.
void Splash::runLoadingSoundTrack() {
    std::vector<std::shared_ptr<eng::Action>> steps;
    for (const auto& step : kLoadingTrack) {
        std::string sound = step.sound;
        steps.push_back(
            eng::CallFunc::create([sound] { audio().playEffect(sound, false, 1, 0, 1); }));
        steps.push_back(eng::DelayTime::create(step.pause));
    }
    runAction(eng::Sequence::create(steps));
}

// Each call adds a tenth of a percent: the 1st gives 0.1, the 500th 50 and the 1000th 100,
// nominally 10 s at the 0.01 s interval and so a little longer than the sound track. The value is
// worked out from the counter rather than summed, so rounding errors do not build up. The check at
// the top keeps the entrance from starting twice.
void Splash::updateLines() {
    if (percentage >= 100) return;
    ++counter;
    percentage = 0.1 * counter;
    if (progressBar) progressBar->setPercentage(static_cast<float>(percentage));
    if (percentage >= 100) runEntrance();
}

// Runs once, from updateLines. All the actions start together, and their order comes from their
// delays alone: food lands between 1 and 2.5 s, the title at 3.5, its pieces at 4.5 and 5, the
// play button is full size at 4 and the lower buttons are up at 4.5. Changing one delay moves
// nothing else.
void Splash::runEntrance() {
    if (loadingLayer) loadingLayer->runAction(eng::RemoveSelf::create());
    // Both pointers are to nodes that go with the layer, so they are cleared here before anything
    // can use them again.
    loadingLayer = nullptr;
    progressBar = nullptr;
    unschedule("updateLines");

    using namespace eng;
    auto delaySound = [this](int n) { return CallFunc::create([this, n] { DelaySound(n); }); };
    title->runAction(Sequence::create(
        {DelayTime::create(2), JumpTo::create(1.5f, {263 * sx, 781 * sy}, 120 * sy, 2)}));
    titlePiece1->runAction(
        Sequence::create({DelayTime::create(3), delaySound(3), MoveTo::create(1.5f, {223, 197})}));
    titlePiece2->runAction(Sequence::create(
        {DelayTime::create(3), delaySound(3),
         Spawn::create({MoveTo::create(2, {387, 186}), RotateBy::create(2, 360)})}));
    for (int i = 0; i < 4; ++i) {
        const FoodFlight& f = kFoodFlights[i];
        foods[i]->runAction(
            Sequence::create({f.delay > 0 ? DelayTime::create(f.delay) : nullptr, delaySound(1),
                              MoveTo::create(1, {f.landing.x * sx, f.landing.y * sy})}));
    }
    // The x values repeat those in addMenuItem, so the buttons rise straight up from y -200 to 60;
    // change both places together or the path slants. The rocking never ends, so a callback starts
    // it after the move instead of its being a step in the sequence.
    for (auto [item, x] : {std::pair{soundButton, 68.0f}, std::pair{moreGamesButton, 700.0f}}) {
        if (!item) continue;
        auto* button = item;  // a lambda may not capture a structured binding before C++20's fix
        button->runAction(Sequence::create(
            {DelayTime::create(4), EaseBounceOut::create(MoveTo::create(0.5f, {x * sx, 60 * sy})),
             CallFunc::create([button, this] { button->runAction(rocking()); })}));
    }
    // Fading over zero seconds shows the button at once, two seconds in.
    if (infoButton)
        infoButton->runAction(
            Sequence::create({DelayTime::create(2), FadeTo::create(0, 255),
                              CallFunc::create([this] { infoButton->runAction(rocking()); })}));
    // One pass takes 0.9 s and ends at the plain scale, so the next begins undistorted.
    auto pulse =
        Sequence::create({ScaleTo::create(0.5f, smin, 0.9f * smin),
                          ScaleTo::create(0.2f, 0.9f * smin, smin), ScaleTo::create(0.2f, smin)});
    playButton->runAction(
        Sequence::create({DelayTime::create(3), Show::create(), delaySound(4),
                          Spawn::create({ScaleTo::create(1, smin), RotateBy::create(1, 360)}),
                          Repeat::create(pulse, kForever)}));
    // Timed to the play button: 3 s of waiting and 1 s of growing. Keep the two in step when
    // changing either.
    scheduleOnce([this](float) { PlayEnable(); }, 4, "PlayEnable");
}

// Ends the entrance. The flag is set even when TouchStatus refuses because a pop-up is open;
// checkSchedule then asks again once that has closed.
void Splash::PlayEnable() {
    TouchStatus(true);
    playEnabled = true;
    if (auto sparkle = eng::ParticleSystemQuad::create("successPink.plist")) {
        eng::Size cs = playButton->getContentSize();
        sparkle->setPosition(cs.width / 2, cs.height / 2);
        sparkle->setName("playSparkle");
        playButton->addChild(sparkle, 50);
    }
}

// Tests the play button and the new-game frame by hand, since both are sprites outside the menu.
void Splash::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touches[0]->getLocation();
    eng::Platform::instance().log("began: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    if (playButton->getBoundingBox().containsPoint(touchPoint)) {
        // From here a new-game icon still on its way is dropped, and the flag below makes
        // TouchStatus refuse to switch touches back on during the second before the scene changes.
        state.nav.isSplash = false;
        playTapped = true;
        if (getChildByTag(PopUps::kPosterTag)) removeChildByTag(PopUps::kPosterTag);
        TouchStatus(false);
        playButtonSound();
        if (auto fw = eng::ParticleSystemQuad::create("fW_Yellow.plist")) {
            eng::Size cs = playButton->getContentSize();
            fw->setAutoRemoveOnFinish(true);
            fw->setPosition(cs.width / 2, cs.height / 2);
            playButton->addChild(fw, 500);
        }
        // Wait, swell and shrink take 0.6 s, so they finish before the scene changes at 1 s.
        playButton->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f),
                                                     eng::ScaleTo::create(0.2f, 1.1f * smin),
                                                     eng::ScaleTo::create(0.2f, smin)}));
        scheduleOnce([this](float) { Next_Wait(0); }, 1, "Next_Wait");
    }
    // The frame counts as a button only once its icon has arrived, it is shown and the entrance is
    // over; the link opened is the one stored along with the icon's address.
    if (state.feed.isNewGameTextureLoaded && playEnabled && newGameFrame &&
        newGameFrame->isVisible() && newGameFrame->getBoundingBox().containsPoint(touchPoint)) {
        playButtonSound();
        AdmobHelper::showMoreApps(state.feed.webIconLink_Stable);
    }
}

// Only logs the point, in the screen's and in the title's own coordinates; nothing is moved.
void Splash::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 p = touches[0]->getLocation();
    eng::Vec2 inTitle = title->convertToNodeSpace(p);
    eng::Platform::instance().log("Move: X= %f  and  Y=%f", p.x, p.y);
    eng::Platform::instance().log("nodeTitle1: X= %f  and  Y=%f", inTitle.x, inTitle.y);
}

void Splash::Next_Wait(int) {
    // Back to idle before leaving, so that a poster state from this visit does not make
    // checkSchedule switch touches on a later one.
    state.feed.isWebPosterLoaded = FeedCache::kPosterIdle;
    ScreenManager::onPancake_Level1();
}

void Splash::onMoreGame() {
    bounce(moreGamesButton, 0.9f, 0.2f);
    playButtonSound();
    // The built-in list needs a connection, a stored list of more than 15 bytes and all of its
    // icons; if one of these is lacking, the publisher's store page opens instead.
    if (AdmobHelper::isInternetConnected() && WebFeed::fileSize("moregame.json") > 15 &&
        state.feed.isLoadedAllImageFromServer == FeedCache::kAllIconsIn) {
        state.feed.isLoadMoreGames = true;
        TouchStatus(false);
        PopUps::open(*this, state, PopUps::PopUp::MoreGames);
        return;
    }
    AdmobHelper::showMoreApps(Settings::kPublisherSearchPage);
}

void Splash::onRateUs() {
    bounce(rateButton, 1.05f, 0.2f);
    GameScene::onRateUs();
}

void Splash::onSocial() {
    bounce(infoButton, 1.05f, 0.2f);
    playButtonSound();
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::SocialLinks);
}

// Asking for touches is a request that can be refused: with a pop-up open or play tapped, true
// reaches the base class as false. Switching off always goes through.
void Splash::TouchStatus(bool enabled) {
    // A late answer (a preloader icon, a closing feed) must not wake the title under a pop-up or
    // during its exit: a second play tap would time the scene change again.
    if (enabled && (playTapped || popUpOpen())) enabled = false;
    GameScene::TouchStatus(enabled);
}

// The menu alone is not enough, because closing a pop-up can enable it before the entrance has
// ended.
bool Splash::acceptsBackKey() const {
    return menu && menu->isEnabled() && playEnabled;
}

void Splash::beforeExitAlert() {
    AdmobHelper::isAvailAd();
}

// Polled by the scheduled check. The closed pop-up is handled first, so a poster on screen can
// switch touches off again in the same pass. The closed state is set back to idle as it is
// handled, so it acts once, and the menu tests avoid repeating a switch already made.
void Splash::checkSchedule() {
    if (PopUps::takeClosedSignal(state)) TouchStatus(true);
    if (state.feed.isWebPosterLoaded == FeedCache::kPosterOnScreen && menu && menu->isEnabled()) {
        TouchStatus(false);
    } else if (state.feed.isWebPosterLoaded == FeedCache::kPosterClosed) {
        state.feed.isWebPosterLoaded = FeedCache::kPosterIdle;
        if (menu && !menu->isEnabled()) TouchStatus(true);
    }
}

void Splash::ForMoreAlert() {
    if (!AdmobHelper::isInternetConnected()) return;
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::MoreGamesPreloader);
}

// Builds the new-game frame hidden and shows it only with a real icon: at once if an earlier visit
// left one in state.feed, otherwise after two requests, first the game's entry (onSingleGame) and
// then its picture (onNewGameIcon). Offline it stays hidden.
void Splash::requestNewGameIconWeb() {
    auto frame = spriteOrBlank("web_New_Game_Frame.png");
    frame->setScale(smin);
    frame->setPosition(iconPlace);
    frame->setName("newGameFrame");
    frame->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(0.25f, 0.95f * smin), eng::ScaleTo::create(0.25f, smin)})));
    newGameFrame = frame.get();
    addChild(frame, 14);
    eng::Size fs = frame->getContentSize();
    auto icon = spriteOrBlank("web_new_game_icon.png");
    icon->setPosition(fs.width / 2, fs.height / 2 + 13);
    icon->setScale(1.0784314f);
    icon->setName("newGameIcon");
    newGameIcon = icon.get();
    // Negative z puts the icon behind the frame's picture, and the rays behind the icon.
    frame->addChild(icon, -1);
    if (auto rays = eng::Sprite::create("web_rays.png")) {
        rays->setPosition(fs.width / 2, fs.height / 2);
        rays->setName("newGameRays");
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(4, 360)));
        frame->addChild(rays, -2);
    }
    frame->setVisible(false);

    if (state.feed.isNewGameTextureLoaded) {
        frame->setVisible(true);
        newGameIcon->setTexture(state.feed.webNewGameTexture);
        return;
    }
    if (!AdmobHelper::isInternetConnected()) return;
    // The answer may come after the scene has gone; a weak pointer neither keeps the scene alive
    // nor leaves the callback with a dead one.
    std::weak_ptr<Splash> self = std::static_pointer_cast<Splash>(sharedFromThis());
    WebFeed::getDocument(WebFeed::address(Settings::kSingleGamePath), "",
                         [self](const eng::HttpResponse& r) {
                             if (auto s = self.lock()) s->onSingleGame(r);
                         });
}

// First of the two answers: stores the game's icon address and link, then asks for the picture. An
// answer that fails the check or cannot be parsed ends the chain, and the frame stays hidden.
void Splash::onSingleGame(const eng::HttpResponse& response) {
    if (!WebFeed::checkResponse(response)) return;
    eng::Platform::instance().log("%s", "");
    WebFeed::writeFileFromRequest(response, "singlegame.json", false);
    auto doc = WebFeed::loadDataWithRapidJson(response, "singlegame.json");
    if (!doc) return;
    auto games = WebFeed::objectsOf(*doc, "singlegame");
    // Each entry overwrites the one before, so with two games in the list the icon and link of the
    // second are used.
    for (size_t i = 0; i < games.size(); ++i) {
        state.feed.webStrIconURL1 = WebFeed::text(*games[i], "icon");
        state.feed.webStrMoregameURL1 = WebFeed::text(*games[i], "ituneslink");
        state.feed.webIconLink_Stable = state.feed.webStrMoregameURL1;
        eng::Platform::instance().log("URL Value icon is%d: %s", static_cast<int>(i),
                                      state.feed.webStrIconURL1.c_str());
    }
    std::weak_ptr<Splash> self = std::static_pointer_cast<Splash>(sharedFromThis());
    WebFeed::getProfilePictureFromServer(state.feed.webStrIconURL1, WebFeed::PictureKind::Icon,
                                         [self](const eng::HttpResponse& r) {
                                             if (auto s = self.lock()) s->onNewGameIcon(r);
                                         });
}

// Shows the icon and keeps it in state.feed, where the next title visit finds it without a
// request. The loaded flag also makes the frame answer taps. A picture that cannot be decoded, or
// one that comes after the play tap, changes nothing.
void Splash::onNewGameIcon(const eng::HttpResponse& response) {
    auto texture = WebFeed::decodePicture(response);
    if (!texture || !state.nav.isSplash) return;
    newGameFrame->setVisible(true);
    newGameIcon->setTexture(texture);
    state.feed.webNewGameTexture = texture;
    state.feed.isNewGameTextureLoaded = true;
}
