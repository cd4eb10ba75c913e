#include "scenes/title/Splash.h"

#include "alerts/RingAlertExtra.h"
#include "app/AdmobHelper.h"
#include "app/GameState.h"
#include "app/ScreenManager.h"
#include "engine/CompositeActions.h"
#include "engine/IntervalActions.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

const BannerRow Splash::kBanner = {BannerHostCall::Hide, true, Interstitial::None};

std::shared_ptr<eng::Scene> Splash::createScene() { return makeScene<Splash>("Splash"); }

std::shared_ptr<Splash> Splash::create() {
    auto layer = std::make_shared<Splash>();
    return layer->init() ? layer : nullptr;
}

bool Splash::init() {
    if (!GameScene::init()) return false;
    indexScene = 0;
    addBanner(kBanner);
    addSprites();
    addTouchListener();
    addTitleMenu();
    SoundChecking();
    addBackKeyListener();
    scheduleCheck();
    return true;
}

void Splash::addSprites() {
    if (auto bg = eng::Sprite::create("splash_bg.png")) {
        bg->setPosition(384 * sx, 512 * sy);
        bg->setScale(sx, sy);
        bg->setName("background");
        addChild(bg);
    }
    if (auto title = eng::Sprite::create("title.png")) {
        title->setPosition(384 * sx, 749 * sy);
        title->setScale(smin);
        title->setName("title");
        addChild(title, 10);
    }
    if (auto play = eng::Sprite::create("play_btn1.png")) {
        play->setPosition(390 * sx, 130 * sy);
        play->setScale(smin);
        play->setName("playButton");
        playButton = play.get();
        addChild(play, 11);
    }
}

void Splash::addTitleMenu() {
    auto sound = makeButton("BT_Sound.png", "soundButton", [this] { onSound(); });
    auto more = makeButton("BT_Level_MoreApps.png", "moreGamesButton", [this] { onMoreGame(); });
    auto rate = makeButton("BT_Rateus_splash.png", "rateButton", [this] { onRateUs(); });
    auto info = makeButton("BT_info.png", "infoButton", [this] { onSocial(); });
    struct Place {
        std::shared_ptr<eng::MenuItemImage>* item;
        float x, y;
    };
    std::vector<std::shared_ptr<eng::MenuItem>> items;
    for (Place p : {Place{&sound, 68, 60}, Place{&more, 700, 60}, Place{&rate, 680, 955},
                    Place{&info, 65, 964}}) {
        if (!*p.item) continue;
        (*p.item)->setPosition(p.x * sx, p.y * sy);
        items.push_back(*p.item);
    }
    auto m = eng::Menu::createWithArray(items);
    if (!m) return;
    m->setPosition(0, 0);
    m->setName("titleMenu");
    menu = m.get();
    soundButton = sound.get();
    moreGamesButton = more.get();
    rateButton = rate.get();
    infoButton = info.get();
    addChild(m, 0);
}

void Splash::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !playButton) return;
    eng::Vec2 p = touches[0]->getLocation();
    if (!playButton->getBoundingBox().containsPoint(p)) return;
    isSplash = false;
    TouchStatus(false);
    playButtonSound();
    playButton->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f),
                                                 eng::ScaleTo::create(0.2f, 1.1f * smin),
                                                 eng::ScaleTo::create(0.2f, smin)}));
    scheduleOnce([this](float) { Next_Wait(0); }, 1.0f, "Next_Wait");
}

void Splash::Next_Wait(int) {
    isWebPosterLoaded = 3;
    ScreenManager::onPancake_Level1();
}

void Splash::onSocial() {
    bounce(infoButton, 1.05f, 0.2f);
    playButtonSound();
    TouchStatus(false);
    AlertIndexEx = 4;
    if (auto alert = RingAlertExtra::create()) addChild(alert, 105);
}

void Splash::onRateUs() {
    bounce(rateButton, 1.05f, 0.2f);
    GameScene::onRateUs();
}

bool Splash::acceptsBackKey() const { return menu && menu->isEnabled() && playEnabled; }

void Splash::beforeExitAlert() { AdmobHelper::isAvailAd(); }
