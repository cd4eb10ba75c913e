#include "scenes/decoration/LastScreen.h"

#include "alerts/RingAlert.h"
#include "app/AdmobHelper.h"
#include "app/GameState.h"
#include "app/ScreenManager.h"
#include "app/StoredKeys.h"
#include "engine/CompositeActions.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/IntervalActions.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

const BannerRow LastScreen::kBanner = {BannerHostCall::Hide, true, Interstitial::None};

std::shared_ptr<eng::Scene> LastScreen::createScene() {
    return makeScene<LastScreen>("LastScreen");
}

std::shared_ptr<LastScreen> LastScreen::create() {
    auto layer = std::make_shared<LastScreen>();
    return layer->init() ? layer : nullptr;
}

bool LastScreen::init() {
    if (!GameScene::init()) return false;
    indexScene = 1;
    addBanner(kBanner);
    if (auto bg = eng::Sprite::create("splash_bg.png")) {
        bg->setPosition(384 * sx, 512 * sy);
        bg->setScale(sx, sy);
        bg->setName("background");
        addChild(bg);
    }
    addTouchListener();
    addFrame();
    addPhotoMenu();
    SoundChecking();
    addBackKeyListener();
    scheduleOnce([this](float) { CallIntertial(); }, 0.8f, "CallIntertial");
    scheduleCheck(0.5f);
    return true;
}

void LastScreen::addFrame() {
    auto frame = eng::Sprite::create("whiteFrame.png");
    if (!frame) return;
    frame->setPosition(384 * sx, 512 * sy);
    frame->setScale(0);
    frame->setName("frame");
    auto photo = eng::Sprite::create("whiteFrame.png");
    eng::Image picture;
    std::string path = eng::FileUtils::instance().getWritablePath() + "RenderedImage.jpg";
    if (photo && picture.initWithFile(path))
        if (auto tex = eng::Texture::create(std::move(picture))) photo->setTexture(tex);
    if (photo) {
        photo->setPosition(384, 512);
        photo->setName("photo");
        if (auto title = eng::Sprite::create("loading_title.png")) {
            title->setPosition(384, 725);
            title->setScale(0.7f);
            title->setName("photoTitle");
            photo->addChild(title);
        }
        frame->addChild(photo, -1);
    }
    frame->runAction(eng::Spawn::create(
        {eng::RotateBy::create(0.5f, 360), eng::ScaleTo::create(0.5f, 0.95f * sx, 0.95f * sy)}));
    addChild(frame);
}

void LastScreen::addPhotoMenu() {
    auto more = makeButton("BT_Level_MoreApps.png", "moreGamesButton", [this] { onMoreGame(); });
    auto home = makeButton("BT_Home.png", "homeButton", [this] {
        bounce(homeButton, 0.9f, 0.2f);
        onHome();
    });
    std::vector<std::shared_ptr<eng::MenuItem>> items;
    if (more) {
        more->setPosition(204 * sx, 60 * sy);
        items.push_back(more);
    }
    if (home) {
        home->setPosition(324 * sx, 60 * sy);
        items.push_back(home);
    }
    auto m = eng::Menu::createWithArray(items);
    if (!m) return;
    m->setPosition(0, 0);
    m->setName("photoMenu");
    menu = m.get();
    moreGamesButton = more.get();
    homeButton = home.get();
    addChild(m, 15);
}

void LastScreen::CallIntertial() {
    auto& store = eng::Store::instance();
    int last = store.getInt(StoredKeys::kLastPosterWas);
    if (store.getBool(StoredKeys::posterLoadedInCache(last))) {
        TouchStatus(false);
        AlertIndex = 202;
        if (auto poster = RingAlert::create()) addChild(poster, 102, 102);
        return;
    }
    AdmobHelper::loadChartBoost();
}

void LastScreen::checkSchedule() {
    if (RingIndex == 20) {
        RingIndex = 0;
        TouchStatus(true);
        if (menu) menu->setEnabled(true);
    }
}

void LastScreen::Next_Wait(int) { ScreenManager::onSplash(); }
