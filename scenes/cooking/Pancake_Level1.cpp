#include "scenes/cooking/Pancake_Level1.h"

#include "alerts/RingAlertExtra.h"
#include "app/GameState.h"
#include "scenes/cooking/KitchenBackdrop.h"

const MenuBarLayout Pancake_Level1::kMenuBar = {960, 840, 0, 0.5f, 15};
const BannerRow Pancake_Level1::kBanner = {BannerHostCall::Show, false, Interstitial::Admob};

std::shared_ptr<eng::Scene> Pancake_Level1::createScene() {
    return makeScene<Pancake_Level1>("Pancake_Level1");
}

std::shared_ptr<Pancake_Level1> Pancake_Level1::create() {
    auto layer = std::make_shared<Pancake_Level1>();
    return layer->init() ? layer : nullptr;
}

const std::vector<ParticleKind>& Pancake_Level1::particleKinds() const {
    static const std::vector<ParticleKind> kinds = {
        {1, "success.plist", false, {}, false, true, false},
        {2, "successSparkle_small.plist", false, {}, false, false, true},
        {4, "ribbon_fall.plist", true, {384, 1024}, true, false, false},
    };
    return kinds;
}

bool Pancake_Level1::init() {
    if (!GameScene::init()) return false;
    addBanner(kBanner);
    background = KitchenBackdrop::add(*this, sx, sy);
    addTouchListener();
    addMenuItem(kMenuBar);
    SoundChecking();
    addBackKeyListener();
    scheduleCheck();
    // Until the batter tasks exist the level is done at once: the next button waits for a tap.
    showNextButton();
    return true;
}

void Pancake_Level1::onNextLevel() { Next_Wait(1); }

void Pancake_Level1::Next_Wait(int step) {
    if (step != 1) return;
    adTypeIndex = 1;
    loadingScreenTag = 12;
    TouchStatus(false);
    AlertIndexEx = 199;
    if (auto alert = RingAlertExtra::create()) addChild(alert, 101, 101);
}
