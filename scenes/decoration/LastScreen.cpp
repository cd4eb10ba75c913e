#include "scenes/decoration/LastScreen.h"

#include <functional>

#include "alerts/PopUps.h"
#include "engine/CompositeActions.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/PictureWriter.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/ScreenManager.h"
#include "game/Settings.h"
#include "game/StoredKeys.h"
#include "scenes/common/SceneKit.h"
#include "scenes/decoration/DishPicture.h"

using namespace SceneKit;

namespace {

// The picture's centre and the title on it, in the frame's own points, and the title's size.
constexpr eng::Vec2 kPhotoCentre{384, 512};
constexpr eng::Vec2 kTitleOnPicture{384, 725};
constexpr float kTitleScale = 0.7f;
constexpr float kFrameScale = 0.95f;
constexpr float kButtonsY = 60;
constexpr int kMenuZ = 15;

}  // namespace

const SceneTables LastScreen::kTables = {
    .banner = {.hostCall = BannerHostCall::Hide,
               .adManage = true,
               .interstitial = Interstitial::None},
};

bool LastScreen::init() {
    if (!GameScene::init()) return false;  // also the scale factors
    state.nav.indexScene = Navigation::kPastTitle;
    addBanner(kTables.banner);
    addBackground();
    addTouchListener();
    addFrame();
    addPhotoTitle();
    addPhotoMenu();
    // No key listener: the back key does nothing here.
    scheduleOnce([this](float) { CallIntertial(); }, kCallIntertialDelay, "CallIntertial");
    scheduleOnce([this](float) { prepareSharedPicture(); }, kPrepareShareDelay, "prepareShare");
    scheduleCheck(kCheckInterval);
    return true;
}

void LastScreen::addBackground() {
    background = addFullScreen(this, "splash_bg.png", "background");
}

// The picture drawn when eating started, if this screen follows it; else the file, once any
// write of it still under way has landed.
std::shared_ptr<eng::Texture> LastScreen::loadPicture() {
    if ((drawnPicture = DishPicture::handOver())) return drawnPicture->getTexture();
    eng::PictureWriter::instance().waitIdle();
    std::string path = eng::FileUtils::instance().getWritablePath() + kPictureFile;
    eng::Image picture;
    if (!picture.initWithFile(path)) return nullptr;
    auto texture = eng::Texture::create(std::move(picture));
    if (texture) texture->setKey(kPictureFile);  // named in scene dumps
    return texture;
}

void LastScreen::addFrame() {
    auto f = spriteOrBlank("whiteFrame.png");
    f->setPosition(384 * sx, 512 * sy);
    f->setScale(0);
    f->setName("frame");
    frame = f.get();

    // Starts with the frame's picture, so an unreadable dish picture leaves a blank frame.
    auto p = spriteOrBlank("whiteFrame.png");
    eng::Size window = p->getContentSize();
    p->setPosition(kPhotoCentre);
    p->setName("photo");
    photo = p.get();
    if (auto picture = loadPicture()) {
        photo->setTexture(picture);
        fitPhotoToWindow(window);
    }
    frame->addChild(p, -1);

    frame->runAction(eng::Spawn::create(
        {eng::RotateBy::create(kSpinSeconds, 360),
         eng::ScaleTo::create(kSpinSeconds, kFrameScale * sx, kFrameScale * sy)}));
    addChild(f, 0);
}

// The dish picture is as large as the screen, the frame's window 768 x 1024 of the frame's own
// points: on any other screen the picture is shrunk (or grown) to the window.
void LastScreen::fitPhotoToWindow(eng::Size window) {
    eng::Size picture = photo->getContentSize();
    if (picture.width <= 0 || picture.height <= 0 || window.width <= 0 || window.height <= 0)
        return;
    photo->setScale(window.width / picture.width, window.height / picture.height);
}

void LastScreen::addPhotoTitle() {
    auto title = eng::Sprite::create("loading_title.png");
    if (!title) return;
    // In the frame's points whatever the size of the picture it sits on.
    float kx = photo->getScaleX(), ky = photo->getScaleY();
    title->setPosition(kTitleOnPicture.x / kx, kTitleOnPicture.y / ky);
    title->setScale(kTitleScale / kx, kTitleScale / ky);
    title->setName("photoTitle");
    photo->addChild(title, 0);
}

void LastScreen::addPhotoMenu() {
    struct Button {
        const char* picture;
        float x;
        const char* name;
        std::function<void()> onTap;
        eng::MenuItemImage** slot;
    };
    const Button buttons[] = {
        {"BT_Level_MoreApps.png", 204, "moreGamesButton", [this] { onMoreGame(); },
         &moreGamesButton},
        {"BT_Home.png", 324, "homeButton", [this] { onHome(); }, &homeButton},
        {"BT_Share.png", 444, "shareButton", [this] { onFacebook(); }, &shareButton},
        {"BT_Rate.png", 564, "rateButton", [this] { onSaveToGallery(); }, &rateButton},
    };
    std::vector<std::shared_ptr<eng::MenuItem>> items;
    for (const auto& b : buttons) {
        auto item = makeButton(b.picture, b.name, b.onTap);
        if (!item) continue;
        item->setPosition(b.x * sx, kButtonsY * sy);
        *b.slot = item.get();
        items.push_back(item);
    }
    auto m = makeMenu(items, "photoMenu");
    if (!m) return;
    addChild(m, kMenuZ);
}

void LastScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touches.front()->getLocation();
    eng::Platform::instance().log("End: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
}

void LastScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touches.front()->getLocation();
    eng::Platform::instance().log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
}

void LastScreen::CallIntertial() {
    auto& store = eng::Store::instance();
    int last = store.getInt(StoredKeys::kLastPosterWas);
    if (!store.getBool(StoredKeys::posterLoadedInCache(last))) {
        AdmobHelper::loadChartBoost();
        return;
    }
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::CachedPoster);
}

void LastScreen::onHome() {
    playButtonSound();
    bounce(homeButton, 0.9f, kPulseSeconds);
    if (menu) menu->setEnabled(false);
    Next_Wait(0);  // at once, without waiting for the pulse
}

void LastScreen::Next_Wait(int) {
    ScreenManager::onSplash();
}

// The host is asked to share only once the new picture is in place, and not before the
// hundredth of a second has passed; each tap shares its own picture.
void LastScreen::onFacebook() {
    playButtonSound();
    bounce(shareButton, 0.9f, kPulseSeconds);
    auto request = std::make_shared<ShareRequest>();
    GenerateImage([request, self = weakSelf()](bool written) {
        request->written = written ? 1 : 0;
        if (auto screen = self.lock()) screen->shareWhenReady(*request);
    });
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kShareDelay), eng::CallFunc::create([this, request] {
             request->delayPassed = true;
             shareWhenReady(*request);
         })}));
}

void LastScreen::shareWhenReady(const ShareRequest& request) {
    if (!request.delayPassed || request.written < 0) return;
    if (request.written) {
        enableShare();
        return;
    }
    eng::Platform::instance().log("share: the picture could not be saved");
    if (!popUpOpen()) TouchStatus(true);
}

std::weak_ptr<LastScreen> LastScreen::weakSelf() {
    return std::static_pointer_cast<LastScreen>(shared_from_this());
}

// A picture as large as the screen costs about as much to make as to draw into: it is made
// once the frame has spun in, drawn ahead while the screen rests, and drawn again by a share only
// when the screen changed since (or the picture is still to be read for an earlier share).
void LastScreen::prepareSharedPicture() {
    if (sharedPicture) return;
    sharedPicture = eng::RenderTexture::create(static_cast<int>(visibleSize.width),
                                               static_cast<int>(visibleSize.height));
    if (sharedPicture) sharedPicture->clear({0, 0, 0, 0});
}

void LastScreen::checkSchedule() {
    GameScene::checkSchedule();
    bool beingRead = sharedPicture.use_count() > 1;  // the writer holds it until then
    if (sharedPicture && !beingRead && getParent()) {
        drawSharedPicture(*getParent());
        sharedPicture->endWhenSettled();
    }
}

// Without the buttons, over nothing: the picture holds premultiplied colours, those over black.
void LastScreen::drawSharedPicture(eng::Node& scene) {
    bool menuShown = menu && menu->isVisible();
    if (menu) menu->setVisible(false);
    sharedPicture->begin();
    sharedPicture->clear({0, 0, 0, 0});
    sharedPicture->visit(scene);
    if (menu) menu->setVisible(menuShown);
}

// Recorded in this frame and drawn in the next ones (unless drawn ahead as the screen is now);
// read a part a frame, encoded and written over the dish picture in the frames that follow
// (after any dish picture still being written).
void LastScreen::GenerateImage(std::function<void(bool written)> done) {
    auto* scene = getParent();
    bool stillToBeRead = sharedPicture.use_count() > 1;
    if (stillToBeRead) sharedPicture.reset();
    prepareSharedPicture();
    auto texture = scene ? sharedPicture : nullptr;
    if (!texture) {
        if (done) done(false);
        return;
    }
    drawSharedPicture(*scene);
    int w = texture->getTexture()->pixelsWide(), h = texture->getTexture()->pixelsHigh();
    // As the screen is now, a band of rows a frame from the next one (the tap's frame only
    // records it), each a frame before the writer reads it.
    texture->endUnlessHeldFromNextFrame(eng::PictureWriter::rowsReadAFrame(w, h));
    eng::PictureWriter::instance().saveJPEGInParts(
        kPictureFile, w, h,
        [texture](int first, int count, unsigned char* into) {
            return texture->readPixelRows(first, count, into);
        },
        std::move(done), DishPicture::kFirstReadIn);
}

// A poster that opened in the hundredth of a second before this keeps the touches off.
void LastScreen::enableShare() {
    if (!popUpOpen()) TouchStatus(true);
    AdmobHelper::ShareImageJNI();
}

void LastScreen::onSaveToGallery() {
    playButtonSound();
    if (!rateButton || rateButton->getNumberOfRunningActions() > 0) return;
    rateButton->runAction(eng::Sequence::create({eng::ScaleTo::create(kPulseSeconds, 0.9f * smin),
                                                 eng::ScaleTo::create(kPulseSeconds, smin),
                                                 eng::CallFunc::create([this] { DelayTask(0); })}));
}

void LastScreen::DelayTask(int task) {
    if (task == 0) AdmobHelper::showMoreApps(Settings::kStoreDetailsPage);
}
