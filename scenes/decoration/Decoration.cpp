#include "scenes/decoration/Decoration.h"

#include "app/GameState.h"
#include "app/ScreenManager.h"
#include "promo/MyAds.h"
#include "scenes/cooking/KitchenBackdrop.h"

const MenuBarLayout Decoration::kMenuBar = {960, 840, 0, 0.5f, 15};
const BannerRow Decoration::kBanner = {BannerHostCall::Show, false, Interstitial::Admob};

std::shared_ptr<eng::Scene> Decoration::createScene() {
    return makeScene<Decoration>("Decoration");
}

std::shared_ptr<Decoration> Decoration::create() {
    auto layer = std::make_shared<Decoration>();
    return layer->init() ? layer : nullptr;
}

const std::vector<ParticleKind>& Decoration::particleKinds() const {
    static const std::vector<ParticleKind> kinds = {
        {1, "successSparkle_small.plist", false, {}, true, false, false},
        {2, nullptr, false, {}, false, false, false},
        {4, "ribbon_fall.plist", true, {368, 1024}, true, false, false},
    };
    return kinds;
}

bool Decoration::init() {
    if (!GameScene::init()) return false;
    addBanner(kBanner);
    if (auto* ads = dynamic_cast<MyAds*>(getChildByTag(500)))
        Decorationad1 = std::static_pointer_cast<MyAds>(ads->sharedFromThis());
    background = KitchenBackdrop::add(*this, sx, sy);
    addTouchListener();
    addMenuItem(kMenuBar);
    SoundChecking();
    addBackKeyListener();
    scheduleCheck();
    // Until the plate and its item lists exist the dish is done at once.
    showNextButton();
    return true;
}

void Decoration::onNextLevel() { Next_Wait(1); }

void Decoration::Next_Wait(int step) {
    if (step != 1) return;
    TouchStatus(false);
    scheduleOnce([this](float) { WaitToSaveFile(); }, 0.001f, "WaitToSaveFile");
}

void Decoration::WaitToSaveFile() { ScreenManager::onLastScreen(); }
