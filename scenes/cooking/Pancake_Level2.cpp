#include "scenes/cooking/Pancake_Level2.h"

#include "alerts/RingAlertExtra.h"
#include "app/GameState.h"
#include "scenes/cooking/KitchenBackdrop.h"

const MenuBarLayout Pancake_Level2::kMenuBar = {950, 950, -110, 0.3f, 14};
const BannerRow Pancake_Level2::kBanner = {BannerHostCall::Show, false, Interstitial::ChartBoost};

std::shared_ptr<eng::Scene> Pancake_Level2::createScene() {
    return makeScene<Pancake_Level2>("Pancake_Level2");
}

std::shared_ptr<Pancake_Level2> Pancake_Level2::create() {
    auto layer = std::make_shared<Pancake_Level2>();
    return layer->init() ? layer : nullptr;
}

const std::vector<ParticleKind>& Pancake_Level2::particleKinds() const {
    static const std::vector<ParticleKind> kinds = {
        {1, "success.plist", false, {}, true, false, false},
        {2, nullptr, false, {}, true, false, false},
        {4, "ribbon_fall.plist", true, {384, 1024}, true, false, false},
    };
    return kinds;
}

bool Pancake_Level2::init() {
    if (!GameScene::init()) return false;
    addBanner(kBanner);
    background = KitchenBackdrop::add(*this, sx, sy);
    addTouchListener();
    addMenuItem(kMenuBar);
    SoundChecking();
    addBackKeyListener();
    scheduleCheck();
    // Until the stove tasks exist the level is done at once: the next button waits for a tap.
    showNextButton();
    return true;
}

void Pancake_Level2::onNextLevel() { Next_Wait(1); }

void Pancake_Level2::Next_Wait(int step) {
    if (step != 1) return;
    adTypeIndex = 1;
    loadingScreenTag = 13;
    TouchStatus(false);
    AlertIndexEx = 199;
    if (auto alert = RingAlertExtra::create()) addChild(alert, 101, 101);
}
