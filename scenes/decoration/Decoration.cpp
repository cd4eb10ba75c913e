/*
 * Runs a scene in two phases: the player dresses a cake, side dish and drink from category lists,
 * then eats and drinks the result and leaves through a camera button. A choice swaps a texture and
 * animates it; the first choice in each category counts towards revealing the next button. Tapping
 * that freezes the table into an upper picture with the food and a lower one without, and bites
 * cut holes in the upper. The next button's tag holds the stage that the touch handlers and frame
 * checks read, so it has to change together with eatingStage.
 */
#include "scenes/decoration/Decoration.h"

#include <algorithm>
#include <cmath>

#include "alerts/PopUps.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/ScreenManager.h"
#include "game/StoredKeys.h"
#include "promo/MyAds.h"
#include "scenes/common/SceneKit.h"
#include "scenes/decoration/DishPicture.h"

using namespace SceneKit;

namespace {

using namespace ItemCategories;

// The next button starts shown and enabled only in debug builds of the game.
constexpr bool isDebug = false;

// Design points (x·sx, y·sy).
namespace Design {
constexpr eng::Vec2 kBackground{384, 512};
constexpr eng::Vec2 kTable{384, 301};
constexpr eng::Vec2 kPlate{356, 314};
constexpr eng::Vec2 kGridParked{400, 1250};
constexpr eng::Vec2 kGridOpen{415, 700};
constexpr eng::Vec2 kGridGone{415, 1200};
// The buttons enter from beyond the left edge and return to the same x when eating starts, then
// heading for y 800 as well.
constexpr float kButtonsOffX = -200, kButtonsInX = 75, kButtonsGoneY = 800;
constexpr eng::Vec2 kSnacksPlateStart{1422, 220};
constexpr eng::Vec2 kSnacksPlateOn{622, 220};
constexpr eng::Vec2 kGlassStart{1500, 100};
constexpr eng::Vec2 kGlassOn{665, 437};
constexpr float kGlassJumpHeight = 215;
constexpr eng::Vec2 kFlightStart{391, 593};
constexpr eng::Vec2 kCandyLands{354, 442};
constexpr eng::Vec2 kFruitLands{263, 460};
constexpr eng::Vec2 kSnacksLands{623, 236};
constexpr float kHintStartY = 1200;
}  // namespace Design

// In the plate's own coordinates.
constexpr eng::Vec2 kCakeOnPlate{210, 178};
constexpr eng::Vec2 kSyrupOnPlate{206, 324};
constexpr eng::Vec2 kCandyOnPlate{204, 262};
constexpr eng::Vec2 kFruitOnPlate{113, 257};
// Written as right minus left and top minus bottom: x 118 to 282 and y 224 to 286, so 164 by 62
// plate units. The box limits the finger, not the fruit, whose first place at x 113 lies just
// outside.
constexpr eng::Rect kFruitDragBox{118, 224, 282 - 118, 286 - 224};

// Never drawn in the scene itself: far outside the screen, beneath everything.
constexpr eng::Vec2 kEraserParking{100000, 100000};
constexpr int kEraserZ = -50;
// The result is the destination times (1 - source alpha): an opaque eraser pixel turns alpha 1
// into 0, a half-transparent one into 0.5.
constexpr eng::BlendFunc kEraserBlend{eng::BlendFunc::kZero, eng::BlendFunc::kOneMinusSrcAlpha};
// The blend alone would darken colours too. With colour writes masked off, it lowers just the
// alpha, which leaves a hole in the picture.
constexpr eng::ColorMask kAlphaOnly{false, false, false, true};

constexpr float kInnerAreaWidth = 1562.5f;
constexpr float kListMargin = 40;
constexpr eng::Vec2 kListPlace{40, 20};

// Seconds.
constexpr float kSlideIn = 1.0f;
constexpr float kGridMove = 1.0f;
constexpr float kSyrupPour = 0.5f;
constexpr float kFlight = 0.5f;
constexpr float kLayerAppears = 0.5f;
constexpr float kSnacksPlateSlide = 1.0f;
constexpr float kSnacksFlightWait = 0.5f;
constexpr float kGlassJump = 1.0f;
constexpr float kDoneWait = 1.5f;
constexpr float kRibbonsWait = 0.5f;
constexpr float kArrowWait = 1.0f;
constexpr float kButtonsLeave = 1.0f;
constexpr float kGridLeaveWait = 1.0f;
constexpr float kHintWait = 1.5f, kHintDrop = 1.0f, kHintBob = 0.75f;
constexpr float kBiteVoiceDelay = 0.3f;
constexpr float kCameraWait = 0.5f, kCameraPraiseWait = 1.0f;
constexpr float kCameraBounce = 0.2f;
constexpr float kSaveWait = 0.001f;

// The next button's tag is the scene's stage.
enum Stage : int { kArrowStage = 1, kCameraStage = 2, kLeavingStage = 3 };
// The selection grid's tag: whether it has come down once; the juice's: whether the drink counted.
enum GridTag : int { kGridNeverOpened = 0, kGridOpenedOnce = 1 };
enum DrinkTag : int { kDrinkNotCounted = 0, kDrinkCounted = 1 };
// startEating puts this into eatingStage. Drinking requires it, and the drawing ahead of time
// stops on it.
constexpr int kEating = 2;
// Stored in drinkTouch while a finger drinks and replaced by -1 on release, so lifting a finger
// that was not drinking leaves the sounds alone.
constexpr int kDrinkingTouch = 5;
enum FruitTag : int { kFruitLetGo = 9, kFruitHeld = 10 };
constexpr int kMinimumBites = 10;
constexpr float kDrinkHintRaise = 75;  // times smin: the hand's tip rests on the glass
// Measured in the glass's own units. The counting mark lies above the stopping mark, so the drink
// counts well before the juice stops sinking.
constexpr float kJuiceStopsBelowCentre = 150, kJuiceCountsBelowCentre = 50;
constexpr float kDrinkingMusicVolume = 0.4f;

constexpr const char* kBiteVoices[] = {"yummy.mp3", "tasty.mp3", "my_favorite-02.mp3"};

eng::Platform& platform() {
    return eng::Platform::instance();
}

using ChoiceHandler = void (Decoration::*)(eng::Node*);
// Indexed by category number, so the entries must keep the order of the category constants. Entry
// 0 is null because categories run from 1 to kCount.
constexpr ChoiceHandler kChoiceHandlers[kCount + 1] = {
    nullptr,
    &Decoration::SyrupChange,
    &Decoration::CandyChange,
    &Decoration::FruitChange,
    &Decoration::SnacksChange,
    &Decoration::JuiceChange,
};

}  // namespace

// The kind numbers are those passed to particleOn and DelayParticle: food landing on the plates
// uses 1, the glass and the next button use 2.
const SceneTables Decoration::kTables = {
    .banner = {.hostCall = BannerHostCall::Show,
               .adManage = false,
               .interstitial = Interstitial::Admob},
    .menuBar = {.y = 960, .nextY = 840, .nextYInSmin = 0, .rockStep = 0.5f, .menuZ = 15},
    .particleKinds =
        {
            {.kind = 1, .plist = "successSparkle_small.plist", .globalZOne = true},
            {.kind = 2},
            ribbonFall({368, 1024}),
        },
};

// ---------------------------------------------------------------------------------------------
// Creation

bool Decoration::init() {
    // The order of the calls matters. The menu bar comes before setUpNextButton, which tags the
    // next button, and slideInCategoryButtons comes after the banner, the category buttons and the
    // menu bar, because the column's heights are worked out from all three.
    if (!GameScene::init()) return false;
    addTouchListener();
    addBannerLayer();
    addSprites();
    addMenuItem(kTables.menuBar);
    setUpNextButton();
    addPlate();
    addSideDishes();
    addFlyingCopies();
    slideInCategoryButtons();
    SoundChecking();
    scheduleCheck();
    addBackKeyListener();
    return true;
}

void Decoration::onExit() {
    // DishPicture is used through static calls rather than as a member, so it has to be told
    // explicitly that the scene ends.
    DishPicture::forget();
    GameScene::onExit();
}

void Decoration::addBannerLayer() {
    // The shared state holds the banner weakly: each later use locks it first and copes with its
    // absence.
    state.banners.Decorationad1 = addBanner(kTables.banner);
}

eng::Sprite* Decoration::addSprite(eng::Node* parent, const std::string& file,
                                   const std::string& name, eng::Vec2 at, float scale, int z) {
    auto sprite = spriteOrBlank(file);
    sprite->setName(name);
    sprite->setPosition(at);
    sprite->setScale(scale);
    eng::Sprite* raw = sprite.get();
    parent->addChild(sprite, z);
    // The caller gets a plain pointer while the node tree holds the sprite, so the pointer is good
    // only as long as the sprite stays in the tree.
    return raw;
}

void Decoration::addSprites() {
    background = addSprite(this, "bg.png", "background", design(Design::kBackground), 1, 0);
    // Stretched by sx and sy separately to fill a screen of another shape. The grid and the dishes
    // scale by smin alone and keep their proportions.
    background->setScale(sx, sy);
    table = addSprite(this, "table.png", "table", design(Design::kTable), 1, 0);
    table->setScale(sx, sy);
    selectionGrid = addSprite(this, "selection_grid.png", "selectionGrid",
                              design(Design::kGridParked), smin, 15);
    selectionGrid->setTag(kGridNeverOpened);
    addCategoryButtons();
    addItemList();
    // Syrup is the one list built up front; btnAction builds each other list when its category is
    // first opened.
    buildItemList(kSyrup);
    addErasers();
}

void Decoration::addCategoryButtons() {
    for (int c = 1; c <= kCount; ++c) {
        auto button = eng::Button::create(of(c).button);
        // A button that cannot be created leaves its slot null, which is why the loops over
        // categoryButtons test each entry.
        if (!button) continue;
        // Its height comes with the column's, once the menu bar stands (slideInCategoryButtons).
        button->setPosition(Design::kButtonsOffX * sx, 0);
        button->setScale(0.85f * smin);
        button->setTag(c);
        button->setName(std::string(of(c).name) + "Button");
        button->addClickEventListener([this](eng::Button* sender) { btnAction(sender); });
        categoryButtons[c] = button.get();
        addChild(button, 15);
    }
}

void Decoration::addItemList() {
    auto list = eng::ScrollView::create();
    eng::Size grid = selectionGrid->getContentSize();
    list->setDirection(eng::ScrollView::Direction::Horizontal);
    // Set in by 40 on the left and 80 narrower than the grid, the list keeps equal side margins.
    // Its height loses just the 20 by which it is raised.
    list->setContentSize({grid.width - 2 * kListMargin, grid.height - kListPlace.y});
    list->setTouchEnabled(true);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(false);
    list->setInnerContainerSize({kInnerAreaWidth, grid.height});
    list->setPosition(kListPlace);
    list->setName("itemList");
    itemList = list.get();
    selectionGrid->addChild(list, 10);
}

// The thumbnails of all categories are children of the one itemList, so a freshly built list lies
// over the list shown before until btnAction hides them all and shows one. The tag combines
// category and item, and chooseItem gets the item back from it through itemOf.
void Decoration::buildItemList(int category) {
    const ItemCategory& row = of(category);
    for (int item = 1; item <= kItems; ++item) {
        auto thumb = eng::Button::create(format(row.thumbnail, item));
        if (!thumb) continue;
        int tag = tagOf(category, item);
        thumb->setTag(tag);
        thumb->setName("item" + std::to_string(tag));
        thumb->setPosition(row.firstItem + eng::Vec2(kItemSpacing * (item - 1), 0));
        ChoiceHandler handler = kChoiceHandlers[category];
        thumb->addClickEventListener(
            [this, handler](eng::Button* sender) { (this->*handler)(sender); });
        if (isLocked(item)) {
            if (auto badge = eng::Button::create("video_btn.png")) {
                // The badge is a button just for its picture. With its touches on, it could take
                // the tap meant for the thumbnail beneath it.
                badge->setTouchEnabled(false);
                badge->setPosition(row.badge);
                badge->setName("videoBadge" + std::to_string(tag));
                badges[category][item] = badge.get();
                thumb->addChild(badge, 10);
            }
        }
        thumbnails[category][item] = thumb.get();
        itemList->addChild(thumb, 10);
    }
}

void Decoration::addErasers() {
    biteEraser =
        addSprite(this, "eating.png", "biteEraser", kEraserParking, 0.85f * smin, kEraserZ);
    glassEraser = addSprite(this, "screen3_juice_glass_back.png", "glassEraser", kEraserParking,
                            smin, kEraserZ);
    for (auto* eraser : {biteEraser, glassEraser}) eraser->setBlendFunc(kEraserBlend);
}

// Both pictures cover only `area`, a part of the screen in whole pixels: drawn from its corner,
// shown at its centre, they match the screen there pixel for pixel.
eng::RenderTexture* Decoration::addEatingTexture(const eng::Rect& area, const char* name) {
    auto texture = eng::RenderTexture::create(static_cast<int>(area.size.width),
                                              static_cast<int>(area.size.height));
    // Callers go on without the picture when it cannot be made, so both texture members may stay
    // null.
    if (!texture) return nullptr;
    texture->setSourceOrigin(area.origin);
    texture->setPosition(area.center());
    texture->setName(name);
    addChild(texture, 10);
    return texture.get();
}

// What the eating pictures must hold: the food as first drawn (bites count over it) and the glass
// with the juice's whole way down (the pictures clip the juice as it sinks), outward to whole
// pixels and within the screen.
eng::Rect Decoration::eatingArea() const {
    // The food sits inside the plates and the juice inside the glass, so their boxes go through
    // world space to become comparable in the scene's own coordinates.
    auto inLayer = [this](const eng::Node* n) {
        return getWorldToNodeTransform().applyRect(n->getWorldBoundingBox());
    };
    eng::Rect area = inLayer(cake);
    for (const eng::Node* food : {syrupLayer, candyLayer, fruitLayer, snacksLayer})
        if (food->isVisible()) area = area.unionWith(inLayer(food));
    if (glassBack->isVisible()) {
        eng::Rect fill = inLayer(juiceFill);
        // The last sinking step still starts at the floor and ends one unit below it, hence 150 +
        // 1. With the glass scaled to 0.5 that makes 75.5.
        float sink = (kJuiceStopsBelowCentre + 1) * glassBack->getScaleY();
        // Lowering the origin and adding the same amount to the height leaves the top edge in
        // place: y 300 and height 200 with a sink of 75 become 225 and 275, still ending at 500.
        fill.origin.y -= sink;
        fill.size.height += sink;
        area = area.unionWith(inLayer(glassBack)).unionWith(fill);
    }
    // One spare pixel is added outside the rounded edges before clamping to the visible screen: a
    // left edge at 100.4 becomes 99, a right edge at 300.2 becomes 302.
    float x0 = std::max(origin.x, std::floor(area.minX()) - 1);
    float y0 = std::max(origin.y, std::floor(area.minY()) - 1);
    float x1 = std::min(origin.x + visibleSize.width, std::ceil(area.maxX()) + 1);
    float y1 = std::min(origin.y + visibleSize.height, std::ceil(area.maxY()) + 1);
    // If the clamping leaves nothing, the area still measures one pixel each way, so a texture is
    // not asked for with a zero or negative size.
    return {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
}

void Decoration::setUpNextButton() {
    if (!nextButton) return;
    nextButton->setTag(kArrowStage);
    if (isDebug) showNextButton();
}

void Decoration::addPlate() {
    plate = addSprite(this, "screen3_plate.png", "plate", design(Design::kPlate), smin, 0);
    cake = addSprite(plate, "screen3_cake.png", "cake", kCakeOnPlate, 1, 3);
    syrupLayer = addSprite(plate, "screen3_syrup_1.png", "syrupLayer", kSyrupOnPlate, 1, 3);
    // Anchored at its top edge and flattened to nothing, the syrup runs down the cake when
    // showSyrup scales it from 0 to 1. It is not hidden like the candy and fruit layers, so no
    // Show step is needed.
    syrupLayer->setAnchorPoint({0.5f, 1});
    syrupLayer->setScaleY(0);
    candyLayer = addSprite(plate, "screen3_candy_1.png", "candyLayer", kCandyOnPlate, 1, 4);
    candyLayer->setVisible(false);
    fruitLayer = addSprite(plate, "screen3_fruit_1.png", "fruitLayer", kFruitOnPlate, 1, 4);
    fruitLayer->setVisible(false);
}

void Decoration::addSideDishes() {
    snacksPlate = addSprite(this, "screen3_snacks_plate.png", "snacksPlate",
                            design(Design::kSnacksPlateStart), smin, 1);
    // The visibility doubles as a record: showSnacks slides the plate in only while it is still
    // hidden.
    snacksPlate->setVisible(false);
    eng::Size dish = snacksPlate->getContentSize();
    snacksLayer = addSprite(snacksPlate, "screen3_snacks_1.png", "snacksLayer",
                            {dish.width / 2, dish.height / 2 + 15}, 1, 1);
    snacksLayer->setVisible(false);

    glassBack = addSprite(this, "screen3_juice_glass_back.png", "glassBack",
                          design(Design::kGlassStart), smin, 13);
    // showJuice reads this visibility as "the glass has not come yet". The front half is not
    // hidden and simply waits off the right edge.
    glassBack->setVisible(false);
    juiceFill = addSprite(glassBack, "screen3_juice_1.png", "juiceFill", centreOf(glassBack), 1, 1);
    juiceFill->setTag(kDrinkNotCounted);
    // The juice lies between two halves of one glass. The front is a sibling of the back, not its
    // child, so it can be layered apart from it, and each move must be given to both.
    glassFront = addSprite(this, "screen3_juice_glass_frant.png", "glassFront",
                           design(Design::kGlassStart), smin, 13);
}

void Decoration::addFlyingCopies() {
    eng::Vec2 start = design(Design::kFlightStart);
    flyingCandy = addSprite(this, "screen3_candy_1.png", "flyingCandy", start, smin, 12);
    flyingFruit = addSprite(this, "screen3_fruit_1.png", "flyingFruit", start, smin, 12);
    flyingSnacks = addSprite(this, "screen3_snacks_1.png", "flyingSnacks", start, smin, 12);
    for (auto* copy : {flyingCandy, flyingFruit, flyingSnacks}) copy->setVisible(false);
}

std::array<float, CategoryColumn::kButtons> Decoration::categoryColumn() const {
    // These are the values for a missing part: no button height, no strip, and a menu bar that
    // ends at the top of the screen. The tallest button found then sets the height.
    CategoryColumn::Screen screen{sy, smin, 0, 0, visibleSize.height};
    for (int c = 1; c <= kCount; ++c)
        if (categoryButtons[c])
            screen.buttonHeight =
                std::max(screen.buttonHeight, categoryButtons[c]->getBoundingBox().size.height);
    if (auto ads = state.banners.Decorationad1.lock()) screen.stripTop = ads->stripTop();
    if (menuToggle) screen.menuBottom = menuToggle->getBoundingBox().minY();
    return CategoryColumn::centres(screen);
}

void Decoration::slideInCategoryButtons() {
    TouchStatus(false);
    auto ys = categoryColumn();
    for (int c = 1; c <= kCount; ++c) {
        if (!categoryButtons[c]) continue;
        // Categories count from 1 and the column's heights from 0: category 3 stands at ys[2].
        float y = ys[c - 1];
        categoryButtons[c]->setPositionY(y);
        categoryButtons[c]->runAction(eng::MoveTo::create(kSlideIn, {Design::kButtonsInX * sx, y}));
    }
    // Runs on the scene rather than on a button, so the touches come back even if a button could
    // not be created.
    runAction(eng::Sequence::create({eng::DelayTime::create(kSlideIn), switchTouches(true)}));
}

// ---------------------------------------------------------------------------------------------
// Actions that call back into the scene

std::shared_ptr<eng::Action> Decoration::task(int n) {
    // DelayTask runs when the sequence reaches this step, so it reads chosenItem as it stands at
    // the landing and not as it stood when the flight was started.
    return eng::CallFunc::create([this, n] { DelayTask(n); });
}

std::shared_ptr<eng::Action> Decoration::particleOn(int kind, eng::Node* node) {
    return eng::CallFunc::create([this, kind, node] { DelayParticle(kind, node, centreOf(node)); });
}

std::shared_ptr<eng::Action> Decoration::praise() {
    return eng::CallFunc::create([this] { onFeedBackSound(); });
}

std::shared_ptr<eng::Action> Decoration::switchTouches(bool enabled) {
    return eng::CallFunc::create([this, enabled] { TouchStatus(enabled); });
}

// Where a flying item lands: its design point kept against the plate it lands on, whose size
// scales by smin, so that it lands on the layer on any screen shape.
eng::Vec2 Decoration::landing(eng::Vec2 lands, eng::Vec2 plateDesign) const {
    // For the fruit, (263, 460) minus the plate's (356, 314) is (-93, 146). At smin 0.5 it lands
    // 46.5 to the left of the plate's position and 73 above it, whatever sx and sy are.
    return design(plateDesign) + (lands - plateDesign) * smin;
}

std::shared_ptr<eng::Action> Decoration::flyBack() {
    // In each flight this step comes after Hide, so the jump back to the start is not seen and the
    // copy is ready for the next choice.
    return eng::Place::create(design(Design::kFlightStart));
}

// ---------------------------------------------------------------------------------------------
// Touch gating, polling, delayed steps

void Decoration::TouchStatus(bool enabled) {
    // Every switch-off ends a sip or a fruit drag, whether a pop-up or one of the scene's own
    // animations asked for it.
    if (!enabled) letGoUnderPopUp();
    GameScene::TouchStatus(enabled);
    for (int c = 1; c <= kCount; ++c)
        if (categoryButtons[c]) categoryButtons[c]->setTouchEnabled(enabled);
    if (itemList) {
        itemList->setTouchEnabled(enabled);
        itemList->setEnabled(enabled);
    }
}

void Decoration::checkSchedule() {
    GameScene::checkSchedule();
    drawLowerTextureWhenDue(false);
    drawPicturesAhead();
    // Placed before finishCheck, so that a drink counted in this round can already bring up the
    // camera button in the same round.
    drinkingStep();
    finishCheck();
    refreshBadges();
}

void Decoration::DelayTask(int n) {
    switch (n) {
        case 5:
            // Runs 0.3 s after a bite and uses the count of that moment: a count of 2 plays the
            // second voice, and from 4 on there is none.
            if (biteCount >= 1 && biteCount <= 3) audio().playEffect(kBiteVoices[biteCount - 1]);
            break;
        case 6:
            setLayerPicture(candyLayer, kCandy);
            break;
        case 7:
            setLayerPicture(fruitLayer, kFruit);
            break;
        case 8:
            setLayerPicture(snacksLayer, kSnacks);
            // The candy and fruit layers are shown by timers of their own; the snacks appear here,
            // as the flying copy lands.
            snacksLayer->setVisible(true);
            break;
        case 15:
            revealNextButton();
            break;
        default:
            break;
    }
}

void Decoration::DelaySound(int n) {
    // 5 begins a sip: the music drops to 0.4 and the slurp's handle is kept, so that
    // letGoUnderPopUp can stop that one sound. 99 ends a sip by stopping all effects and restoring
    // the music.
    if (n == 5) {
        audio().setBackgroundMusicVolume(kDrinkingMusicVolume);
        slurpSound = audio().playEffect("drinkGlass.mp3", true);
    } else if (n == 99) {
        audio().stopAllEffects();
        audio().setBackgroundMusicVolume(1.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Category buttons and item lists

bool Decoration::listExists(int category) const {
    // The syrup list exists from init on, while its listBuilt flag is set only at the first tap on
    // its button, so the flag alone would give the wrong answer for it.
    return category == kSyrup || listBuilt[category];
}

void Decoration::btnAction(eng::Node* sender) {
    playButtonSound();
    int c = sender->getTag();
    if (c < 1 || c > kCount) return;
    // The first tap on a category button also brings the grid down, with touches off for the
    // second this takes. Later taps find the tag changed and just switch lists.
    if (selectionGrid->getTag() == kGridNeverOpened) {
        selectionGrid->setTag(kGridOpenedOnce);
        TouchStatus(false);
        selectionGrid->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kGridMove, design(Design::kGridOpen)), switchTouches(true)}));
    }
    if (!listBuilt[c]) {
        listBuilt[c] = true;
        // A second build of the syrup list would lay new thumbnails over the old ones and
        // overwrite the pointers needed to hide those.
        if (c != kSyrup) buildItemList(c);
    }
    // Hiding comes first, even when the same category is tapped again. Such a tap just sends its
    // list back to the first item.
    hideAllLists();
    // onTouchesBegan reads this: the fruit on the plate can be picked up only while the fruit list
    // is the current one.
    currentCategory = c;
    showList(c);
}

void Decoration::hideAllLists() {
    for (int c = 1; c <= kCount; ++c) {
        if (!listExists(c)) continue;
        for (auto* thumb : thumbnails[c]) {
            if (!thumb) continue;
            thumb->setVisible(false);
            thumb->setEnabled(false);
        }
    }
}

void Decoration::showList(int category) {
    itemList->setInnerContainerSize({kInnerAreaWidth, selectionGrid->getContentSize().height});
    itemList->jumpToLeft();  // every list opens at its first item, wherever the last one was left
    const ItemCategory& row = of(category);
    for (int item = 1; item <= kItems; ++item) {
        auto* thumb = thumbnails[category][item];
        if (!thumb) continue;
        thumb->setPosition(row.firstItem + eng::Vec2(kItemSpacing * (item - 1), 0));
        thumb->setVisible(true);
        thumb->setEnabled(true);
    }
}

void Decoration::refreshBadges() {
    auto& store = eng::Store::instance();
    for (int c = 1; c <= kCount; ++c) {
        if (!listExists(c)) continue;
        // Visits odd items alone, which has to agree with isLocked: a badge on an even item would
        // not be removed here.
        for (int item = 1; item <= kItems; item += 2) {
            auto* badge = badges[c][item];
            // The visibility is tested before the store, so a badge that is already gone costs no
            // lookup.
            if (badge && badge->isVisible() &&
                store.getBool(StoredKeys::playVideo(videoIndexOf(c, item))))
                badge->setVisible(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Choices

void Decoration::SyrupChange(eng::Node* sender) {
    chooseItem(kSyrup, sender);
}
void Decoration::CandyChange(eng::Node* sender) {
    chooseItem(kCandy, sender);
}
void Decoration::FruitChange(eng::Node* sender) {
    chooseItem(kFruit, sender);
}
void Decoration::SnacksChange(eng::Node* sender) {
    chooseItem(kSnacks, sender);
}
void Decoration::JuiceChange(eng::Node* sender) {
    chooseItem(kJuice, sender);
}

void Decoration::chooseItem(int category, eng::Node* thumbnail) {
    // A tap during the candy's flight is dropped before the click sound, which keeps two sequences
    // from moving the one flying copy at the same time.
    if (category == kCandy && flyingCandy->getNumberOfRunningActions() > 0) return;
    playButtonSound();
    int tag = thumbnail->getTag();
    int item = itemOf(tag);
    // When offerVideo returns true, the tap ends here with no choice recorded. Once the video has
    // been watched it returns false and the choice goes through.
    if (isLocked(item) && offerVideo(category, tag)) return;
    // Must be set before the show methods, since setLayerPicture builds the file name from it.
    chosenItem[category] = item;
    switch (category) {
        case kSyrup:
            showSyrup();
            break;
        case kCandy:
            showCandy();
            break;
        case kFruit:
            showFruit();
            break;
        case kSnacks:
            showSnacks();
            break;
        case kJuice:
            showJuice();
            break;
        default:
            break;
    }
    // Only the first choice in a category counts: trying three syrups in a row leaves
    // categoriesChosen at 1.
    if (!firstChoiceDone[category]) {
        firstChoiceDone[category] = true;
        ++categoriesChosen;
    }
    // DoneAction sets the count back to 0 while the firstChoiceDone flags stay set, so this is
    // reached once. Later choices change the pictures and no more.
    if (categoriesChosen == kCount) DoneAction();
}

// A locked item whose video has not been watched only opens the video offer.
bool Decoration::offerVideo(int category, int tag) {
    int video = videoIndexOf(category, itemOf(tag));
    pendingVideoIndex = video;
    // refreshBadges reads the same stored key, so an item opens up and loses its badge through one
    // record.
    if (eng::Store::instance().getBool(StoredKeys::playVideo(video))) return false;
    platform().log("Tag=%d", tag);
    state.host.requestVideoItemIndex = video;
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::VideoOffer);
    return true;
}

void Decoration::setLayerPicture(eng::Sprite* layer, int category) {
    layer->setTexture(format(of(category).plateImage, chosenItem[category]));
}

void Decoration::showSyrup() {
    using namespace eng;
    // Flattened again at each choice, so that a new syrup pours down the cake instead of changing
    // at a stroke.
    syrupLayer->setScaleY(0);
    setLayerPicture(syrupLayer, kSyrup);
    syrupLayer->runAction(Sequence::create(
        {ScaleTo::create(kSyrupPour, 1, 1), Spawn::create({particleOn(1, syrupLayer), praise()})}));
}

void Decoration::showCandy() {
    using namespace eng;
    setLayerPicture(flyingCandy, kCandy);
    flyingCandy->setVisible(true);
    // The plate's candy gets its new picture in task(6), after the flight. A candy chosen earlier
    // stays in sight until then.
    flyingCandy->runAction(Sequence::create(
        {MoveTo::create(kFlight, landing(Design::kCandyLands, Design::kPlate)), Hide::create(),
         task(6), Spawn::create({particleOn(1, candyLayer), praise()}), flyBack()}));
    // The layer's delay of 0.5 s equals the flight time, so the candy on the plate shows as the
    // copy disappears. If one of the two constants changes, the other has to follow.
    if (!candyLayer->isVisible())
        candyLayer->runAction(Sequence::create({DelayTime::create(kLayerAppears), Show::create()}));
}

void Decoration::showFruit() {
    using namespace eng;
    setLayerPicture(flyingFruit, kFruit);
    // Fruit that is already on the plate may have been dragged away from the landing point, so it
    // changes its picture where it lies, without a flight.
    if (fruitLayer->isVisible()) {
        fruitLayer->runAction(
            Sequence::create({task(7), Spawn::create({particleOn(1, fruitLayer), praise()})}));
        return;
    }
    flyingFruit->runAction(Sequence::create(
        {Show::create(), MoveTo::create(kFlight, landing(Design::kFruitLands, Design::kPlate)),
         Hide::create(), task(7), Spawn::create({particleOn(1, fruitLayer), praise()}),
         flyBack()}));
    fruitLayer->runAction(Sequence::create({DelayTime::create(kLayerAppears), Show::create()}));
}

void Decoration::showSnacks() {
    using namespace eng;
    setLayerPicture(flyingSnacks, kSnacks);
    auto flight = Sequence::create(
        {Show::create(),
         MoveTo::create(kFlight, landing(Design::kSnacksLands, Design::kSnacksPlateOn)),
         Hide::create(), task(8), Spawn::create({particleOn(1, snacksLayer), praise()}),
         flyBack()});
    if (snacksPlate->isVisible()) {
        flyingSnacks->runAction(flight);
        return;
    }
    snacksPlate->runAction(Sequence::create(
        {Show::create(), MoveTo::create(kSnacksPlateSlide, design(Design::kSnacksPlateOn))}));
    // The flight waits 0.5 s and takes 0.5 s, so the snacks land at 1.0 s, just as the plate ends
    // its own slide of 1.0 s.
    flyingSnacks->runAction(Sequence::create({DelayTime::create(kSnacksFlightWait), flight}));
}

void Decoration::showJuice() {
    using namespace eng;
    setLayerPicture(juiceFill, kJuice);
    // With the glass already standing, just the juice changes, and praise and sparkles follow at
    // once instead of after a jump.
    if (glassBack->isVisible()) {
        onFeedBackSound();
        DelayParticle(2, glassFront, centreOf(glassFront));
        return;
    }
    glassBack->setVisible(true);
    for (auto* glass : {glassBack, glassFront})
        glass->runAction(
            JumpTo::create(kGlassJump, design(Design::kGlassOn), Design::kGlassJumpHeight * sy, 1));
    // A second action on the same node, running beside the jump: it waits out the jump's 1.0 s, so
    // the sparkles start where the glass has landed.
    glassFront->runAction(
        Sequence::create({DelayTime::create(kGlassJump), praise(), particleOn(2, glassFront)}));
}

// ---------------------------------------------------------------------------------------------
// Completion

void Decoration::DoneAction() {
    categoriesChosen = 0;
    // Touches stay off for the 1.5 s here and the 0.5 s and 1.0 s of revealNextButton, about 3 s
    // in all, until its sequence switches them on with the arrow.
    TouchStatus(false);
    runAction(eng::Sequence::create({eng::DelayTime::create(kDoneWait), task(15)}));
}

void Decoration::revealNextButton() {
    if (!nextButton) return;
    using namespace eng;
    nextButton->setEnabled(true);
    // Touches are off until the arrow shows: the pictures' storage is made between.
    runAction(Sequence::create({DelayTime::create(kRibbonsWait + kArrowWait / 2),
                                CallFunc::create([this] { prepareEatingPictures(); })}));
    // The arrow shows after 1.5 s, and the pictures are prepared at 1.0 s, in the middle of the
    // wait after the ribbons.
    nextButton->runAction(Sequence::create(
        {DelayTime::create(kRibbonsWait), particleOn(4, nextButton), DelayTime::create(kArrowWait),
         Show::create(), particleOn(2, nextButton), switchTouches(true), praise()}));
}

// ---------------------------------------------------------------------------------------------
// The next button: arrow, then camera

void Decoration::onNextLevel() {
    // A choice still flying, pouring or jumping lands now, before the table is frozen (its
    // voices are cut at once with all the others).
    if (nextButton->getTag() == kArrowStage) finishChoiceAnimations();
    audio().stopAllEffects();
    // startEating moves the tag on to the camera stage and onCamera to the leaving stage, so a
    // further tap falls into the default branch and does nothing.
    switch (nextButton->getTag()) {
        case kArrowStage:
            startEating();
            break;
        case kCameraStage:
            onCamera();
            break;
        default:
            break;
    }
}

void Decoration::startEating() {
    using namespace eng;
    playButtonSound();
    for (int c = 1; c <= kCount; ++c) {
        if (!categoryButtons[c]) continue;
        // Hidden at once, which keeps the buttons out of the dish picture taken below. Their move
        // off the screen then runs unseen.
        categoryButtons[c]->setVisible(false);
        categoryButtons[c]->runAction(
            MoveTo::create(kButtonsLeave, {Design::kButtonsOffX * sx, Design::kButtonsGoneY * sy}));
    }
    selectionGrid->runAction(Sequence::create(
        {DelayTime::create(kGridLeaveWait), MoveTo::create(kGridMove, design(Design::kGridGone))}));
    eatingStage = kEating;
    // The same button serves as arrow and camera. It takes its new pictures while hidden and
    // disabled, and finishCheck brings it back.
    nextButton->setTag(kCameraStage);
    nextButton->setEnabled(false);
    nextButton->setVisible(false);
    nextButton->setNormalImage("BT_Camera.png");
    nextButton->setSelectedImage("BT_Camera.png");
    // Scaled to nothing before the dish picture is taken, so that the banner is not in it.
    if (auto ads = state.banners.Decorationad1.lock()) ads->setScale(0);
    // The dish picture first, while the screen still shows the table itself: the eating pictures
    // leave the glass out, so a picture of them would show it empty. The tap-to-eat hint waits
    // above the screen, out of both.
    GeneratingRenderTexture2();
    GeneratingRenderTexture();
    drawTextureRendering1();
    runTapToEatHint();
}

void Decoration::finishChoiceAnimations() {
    // The actions are finished rather than stopped: their remaining steps still run, so a candy
    // caught in flight gets its picture onto the plate before the table is drawn.
    for (eng::Node* n : {flyingCandy, flyingFruit, flyingSnacks, syrupLayer, candyLayer, fruitLayer,
                         snacksPlate, glassBack, glassFront})
        n->finishAllActions();
}

void Decoration::runTapToEatHint() {
    using namespace eng;
    Vec2 onPlate = plate->getPosition();
    tapToEatHint = addSprite(this, "BT_tap_to_eat.png", "tapToEatHint",
                             {onPlate.x, Design::kHintStartY * sy}, 0.9f * smin, 12);
    tapToEatHint->setGlobalZOrder(1);
    TouchStatus(false);
    Vec2 bob(0, 30 * smin);
    // The hint takes 1.5 + 1.0 + 3 × 0.75 = 4.75 s. Its last step gives the touches back, so no
    // bite or sip can begin before it has gone.
    tapToEatHint->runAction(Sequence::create(
        {DelayTime::create(kHintWait), MoveTo::create(kHintDrop, onPlate),
         MoveTo::create(kHintBob, onPlate - bob), MoveTo::create(kHintBob, onPlate + bob),
         MoveTo::create(kHintBob, onPlate), Hide::create(), switchTouches(true)}));
}

void Decoration::onCamera() {
    using namespace eng;
    audio().playEffect("camera.mp3");
    // Tagged as leaving before the bounce, so that a second tap cannot start another departure.
    nextButton->setTag(kLeavingStage);
    TouchStatus(false);
    nextButton->runAction(Sequence::create({ScaleTo::create(kCameraBounce, 0.95f * smin),
                                            ScaleTo::create(kCameraBounce, smin),
                                            CallFunc::create([this] { Next_Wait(1); })}));
}

void Decoration::Next_Wait(int step) {
    if (step != 1) return;
    // The scene is left from a scheduled call and not from inside the button's own running action.
    scheduleOnce([this](float) { WaitToSaveFile(); }, kSaveWait, "WaitToSaveFile");
}

void Decoration::WaitToSaveFile() {
    ScreenManager::onLastScreen();
}

// ---------------------------------------------------------------------------------------------
// The eating pictures

// Sparkles and ribbons still in the air stay out of the pictures: they go on falling over them.
bool Decoration::drawFoodInto(eng::RenderTexture* texture, FoodDrawing when) {
    // Listed back to front, as they are visited in this order. The glass is not among them: it
    // stays a live node, with its juice moving, and shows through the opening.
    const std::initializer_list<eng::Node*> drawn{background, table, plate, snacksPlate};
    std::vector<eng::Node*> emitters;
    for (eng::Node* node : drawn)
        node->forEachDescendant([&emitters](eng::Node* n) {
            // Only emitters visible now are collected. Those already hidden stay out of the list
            // and are not switched on by the loop at the end.
            if (n->isVisible() && dynamic_cast<eng::ParticleSystemQuad*>(n)) {
                emitters.push_back(n);
                n->setVisible(false);
            }
        });
    texture->begin();
    texture->clear({0, 0, 0, 1});
    for (eng::Node* node : drawn) texture->visit(*node);
    cutGlassOpening(*texture);
    bool given = true;
    // The recording is the same in all three cases and just its ending differs. The two
    // conditional endings report whether the drawing was given.
    switch (when) {
        case FoodDrawing::Now:
            texture->end();
            break;
        case FoodDrawing::Ahead:
            given = texture->endWhenSettled();
            break;
        case FoodDrawing::UnlessMadeAhead:
            given = texture->endUnlessHeld();
            break;
    }
    for (eng::Node* emitter : emitters) emitter->setVisible(true);
    return given;
}

// The glass shows through both eating pictures: its eraser cuts the glass's shape in the same
// drawing as the food, wherever the eraser rests now.
void Decoration::cutGlassOpening(eng::RenderTexture& texture) {
    // The resting place is put back afterwards because this also runs before the tap, while the
    // eraser is still parked far outside the screen.
    eng::Vec2 resting = glassEraser->getPosition();
    glassEraser->setPosition(glassFront->getPosition());
    glassEraser->setColorMask(kAlphaOnly);
    texture.visit(*glassEraser);
    glassEraser->setColorMask({});
    glassEraser->setPosition(resting);
}

// While the arrow waits, the pictures its tap needs are drawn ahead once the table rests, one a
// frame: the tap finds them made unless something changed since. What the tap hides from the
// dish picture is hidden for it here too.
void Decoration::drawPicturesAhead() {
    if (eatingStage == kEating || !nextButton || !nextButton->isVisible() ||
        nextButton->getTag() != kArrowStage || !getParent())
        return;
    // If the dish picture was drawn in this round, the table's picture waits for a later one, so
    // the two costs do not fall into the same frame.
    if (drawDishPictureAhead()) return;
    // The player can still change the food while the arrow waits. A picture made for another area
    // is left alone here, and GeneratingRenderTexture replaces it at the tap.
    if (upperTexture && covers(*upperTexture, eatingArea()))
        drawFoodInto(upperTexture, FoodDrawing::Ahead);
}

bool Decoration::drawDishPictureAhead() {
    // Holds each node with the visibility it had, so nodes that were hidden before are still
    // hidden afterwards.
    std::vector<std::pair<eng::Node*, bool>> shown;
    auto hide = [&shown](eng::Node* n) {
        if (!n) return;
        shown.emplace_back(n, n->isVisible());
        n->setVisible(false);
    };
    for (int c = 1; c <= kCount; ++c) hide(categoryButtons[c]);
    hide(nextButton);
    hide(menu);
    hide(selectionGrid);
    auto ads = state.banners.Decorationad1.lock();
    float adsX = ads ? ads->getScaleX() : 1, adsY = ads ? ads->getScaleY() : 1;
    if (ads) ads->setScale(0);
    // Needs a parent: drawPicturesAhead has tested for one before it calls this method.
    bool drawn = DishPicture::drawAhead(*getParent());
    if (ads) ads->setScale(adsX, adsY);
    // Restored last to first: were a node hidden twice, its first record, the true one, would be
    // applied last.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) it->first->setVisible(it->second);
    return drawn;
}

// A new picture costs about as much to make as to draw into: the dish picture and the table's
// are made ahead, hidden, and used at the tap if the food still covers the same area.
void Decoration::prepareEatingPictures() {
    if (eatingStage == kEating) return;
    DishPicture::prepare(visibleSize);
    if (upperTexture) return;
    upperTexture = addEatingTexture(eatingArea(), "upperTexture");
    if (!upperTexture) return;
    // Until the tap the texture must stay hidden, or its black contents would cover the table.
    upperTexture->setVisible(false);
    upperTexture->clear({0, 0, 0, 1});
}

bool Decoration::covers(const eng::RenderTexture& texture, const eng::Rect& area) {
    // Compared exactly, since a picture that is even one pixel off would no longer match the
    // screen beneath it.
    return texture.getSourceOrigin() == area.origin && texture.getContentSize() == area.size;
}

// The table with the food is drawn in the tap's frame, as the screen shows it from then on. The
// empty table beneath shows only through bites and the glass opening: it is made and drawn two
// frames later (touches are off until the tap-to-eat hint has gone), so the tap's frame makes
// and draws one picture fewer.
void Decoration::GeneratingRenderTexture() {
    // Measured before the food is hidden below, because eatingArea leaves out hidden layers. It is
    // kept in a member since the lower picture needs the same area some frames later, when the
    // food is gone.
    eatenArea = eatingArea();
    if (upperTexture && !covers(*upperTexture, eatenArea)) {
        upperTexture->removeFromParent();
        upperTexture = nullptr;
    }
    if (!upperTexture) upperTexture = addEatingTexture(eatenArea, "upperTexture");
    if (!upperTexture) return;
    upperTexture->setVisible(true);
    drawFoodInto(upperTexture, FoodDrawing::UnlessMadeAhead);
    // From here on the food is seen only in the upper picture. The lower one visits the same
    // plates later and therefore comes out empty.
    for (auto* food : {cake, syrupLayer, candyLayer, fruitLayer, snacksLayer})
        food->setVisible(false);
    lowerTextureAskedIn = eng::Director::getInstance()->getTotalFrames();
    lowerTextureDue = true;
    // From bottom to top: the glass's back with the juice at 9, the lower picture at 10, the upper
    // at 11, the glass's front at 12. The juice is seen through the opening cut in both pictures.
    glassBack->setLocalZOrder(9);
    upperTexture->setLocalZOrder(11);
    glassFront->setLocalZOrder(12);
}

// Once the dish picture is drawn and read back (a band of it a frame after the tap's), or at once
// when `now` (a bite must land in it).
void Decoration::drawLowerTextureWhenDue(bool now) {
    if (!lowerTextureDue) return;
    unsigned long long due = lowerTextureAskedIn + DishPicture::framesToDraw(visibleSize);
    // If it was asked for in frame 100 and framesToDraw gives 3, due is 103 and the drawing is
    // done from frame 104 on.
    if (!now && eng::Director::getInstance()->getTotalFrames() <= due) return;
    // Cleared before the texture is made, so a failed creation is not tried again in each
    // following frame.
    lowerTextureDue = false;
    if (!lowerTexture) lowerTexture = addEatingTexture(eatenArea, "lowerTexture");
    if (!lowerTexture) return;
    lowerTexture->setLocalZOrder(10);
    drawFoodInto(lowerTexture, FoodDrawing::Now);
}

void Decoration::GeneratingRenderTexture2() {
    // startEating has already put the category buttons, the next button and the banner out of
    // sight. The menu and the grid are hidden just around the call, because the player goes on
    // seeing them.
    if (menu) menu->setVisible(false);
    selectionGrid->setVisible(false);
    if (getParent()) DishPicture::take(*getParent(), visibleSize);
    if (menu) menu->setVisible(true);
    selectionGrid->setVisible(true);
}

void Decoration::drawEraser(eng::Sprite* eraser, eng::RenderTexture* into) {
    if (!into) return;
    eraser->setColorMask(kAlphaOnly);
    // There is no clear after begin, so each cut adds to the holes already there.
    into->begin();
    into->visit(*eraser);
    into->end();
    eraser->setColorMask({});
}

// The glass's eraser rests on the glass from the tap on; the eating pictures have its opening
// cut as they are drawn, the one drawn ahead too.
void Decoration::drawTextureRendering1() {
    glassEraser->setPosition(glassFront->getPosition());
}

void Decoration::drawTextureRendering() {
    // Bites are cut from the upper picture alone, so the empty table beneath must be there before
    // a hole opens.
    drawLowerTextureWhenDue(true);
    drawEraser(biteEraser, upperTexture);
}

// ---------------------------------------------------------------------------------------------
// Touches: fruit placement, bites and drinking

void Decoration::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 world = touches[0]->getLocation();
    // The finger is converted once for each set of boxes: the glass is tested in the scene's
    // coordinates, the cake and the fruit in the plate's.
    touchPoint = convertToNodeSpace(world);
    eng::Vec2 platePoint = plate->convertToNodeSpace(world);
    platform().log("nodePlate: X= %f  and  Y=%f", platePoint.x, platePoint.y);
    eng::Vec2 snacksPoint = snacksLayer->convertToNodeSpace(world);
    // Without a next button the stage is 0, and neither a sip nor a bite can start.
    int stage = nextButton ? nextButton->getTag() : 0;

    if (glassBack->getBoundingBox().containsPoint(touchPoint) && eatingStage == kEating &&
        stage == kCameraStage)
        startDrinking();
    if (fruitLayer->getBoundingBox().containsPoint(platePoint) && currentCategory == kFruit)
        fruitLayer->setTag(kFruitHeld);
    // The boxes are those of the food as first drawn, so bites on eaten parts still count. The
    // snacks are tested in their own coordinates against their box in the side plate's.
    if (stage == kCameraStage && (cake->getBoundingBox().containsPoint(platePoint) ||
                                  snacksLayer->getBoundingBox().containsPoint(snacksPoint)))
        takeBite();
}

void Decoration::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    eng::Vec2 world = touches[0]->getLocation();
    touchPoint = convertToNodeSpace(world);
    platform().log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    eng::Vec2 platePoint = plate->convertToNodeSpace(world);
    platform().log("node_Plate: X= %f  and  Y=%f", platePoint.x, platePoint.y);
    // With the finger outside the box, the fruit stays at its last place and follows again once
    // the finger is back inside.
    if (fruitLayer->getTag() == kFruitHeld && kFruitDragBox.containsPoint(platePoint))
        fruitLayer->setPosition(platePoint);
}

void Decoration::onTouchesEnded(const std::vector<eng::Touch*>&) {
    // Tested because DelaySound(99) stops all effects: lifting a finger that only took a bite must
    // not cut the bite's sound.
    if (drinkTouch == kDrinkingTouch) {
        isDrinking = false;
        DelaySound(99);
    }
    if (fruitLayer->getTag() == kFruitHeld) fruitLayer->setTag(kFruitLetGo);
    drinkTouch = -1;
}

// A finger still on the glass or the fruit when a pop-up takes the touches is never lifted for
// this layer: end the sip and let go of the fruit now. Only the slurp is stopped, so the click or
// shutter of whatever took the touches is still heard.
void Decoration::letGoUnderPopUp() {
    if (drinkTouch == kDrinkingTouch) {
        isDrinking = false;
        if (slurpSound) audio().stopEffect(slurpSound);
        slurpSound = 0;
        audio().setBackgroundMusicVolume(1.0f);
    }
    if (fruitLayer && fruitLayer->getTag() == kFruitHeld) fruitLayer->setTag(kFruitLetGo);
    drinkTouch = -1;
}

float Decoration::juiceFloor() const {
    // In a glass 400 high the floor is 200 - 150 = 50, and the mark at which the drink counts is
    // 200 - 50 = 150.
    return glassBack->getContentSize().height / 2 - kJuiceStopsBelowCentre;
}

float Decoration::juiceCountsAt() const {
    return glassBack->getContentSize().height / 2 - kJuiceCountsBelowCentre;
}

void Decoration::startDrinking() {
    // Once set, this keeps takeBite from bringing up the drink hint. A hint that is already
    // bobbing is removed next.
    sipStarted = true;
    if (drinkHint) drinkHint->removeFromParent();
    drinkHint = nullptr;
    drinkTouch = kDrinkingTouch;
    // Must come before DelaySound(5), or it would cut off the slurp that call starts.
    audio().stopAllEffects();
    isDrinking = true;
    // With the juice below its floor, a touch makes no slurp and moves nothing.
    if (juiceFill->getPositionY() >= juiceFloor()) {
        DelaySound(5);
        juiceFill->setPositionY(juiceFill->getPositionY() - 1);
    }
}

void Decoration::drinkingStep() {
    if (!isDrinking) return;
    if (juiceFill->getPositionY() >= juiceFloor())
        juiceFill->setPositionY(juiceFill->getPositionY() - 1);
    // From the centre at 200 in a glass 400 high, the touch takes the juice to 199 and 49 rounds
    // later it reaches 150 and counts. The juice keeps its height between sips, so several short
    // ones add up. The tag holds drinkCount at 1, the exact value finishCheck asks for.
    if (juiceFill->getPositionY() <= juiceCountsAt() && juiceFill->getTag() == kDrinkNotCounted) {
        ++drinkCount;
        platform().log("TotalCount=%d", drinkCount);
        juiceFill->setTag(kDrinkCounted);
    }
}

void Decoration::takeBite() {
    runAction(eng::Sequence::create({eng::DelayTime::create(kBiteVoiceDelay), task(5)}));
    ++biteCount;
    platform().log("Count=%d", biteCount);
    audio().playEffect("eat_sound_effect.mp3");
    if (auto crumbs = eng::ParticleSystemQuad::create("biting.plist")) {
        crumbs->setAutoRemoveOnFinish(true);
        crumbs->setPosition(touchPoint);
        addChild(crumbs, 14);
    }
    // The eraser is drawn where it stands, so it must be moved to the finger before
    // drawTextureRendering.
    biteEraser->setPosition(touchPoint);
    drawTextureRendering();
    // Tested for equality, so the hint is offered once, at the tenth bite, and not again at the
    // eleventh.
    if (biteCount == kMinimumBites && !sipStarted) showDrinkHint();
    finishCheck();
}

// Enough bites and no sip yet: the hint hand points at the glass, bobbing as the tap-to-eat hint
// did, until the first sip (a child who only bites might think the game is stuck).
void Decoration::showDrinkHint() {
    using namespace eng;
    // Raised by 75 and bobbing by 30, the hand moves between 45 and 105 times smin above the
    // glass's position.
    Vec2 onGlass = glassFront->getPosition() + Vec2(0, kDrinkHintRaise * smin);
    drinkHint = addSprite(this, "Indication_Hand.png", "drinkHint", onGlass, smin, 13);
    drinkHint->setRotation(180);  // pointing down at the juice
    Vec2 bob(0, 30 * smin);
    drinkHint->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(kHintBob, onGlass - bob), MoveTo::create(kHintBob, onGlass + bob),
         MoveTo::create(kHintBob, onGlass)})));
}

void Decoration::finishCheck() {
    // Called from each bite and each polling round. The button stays invisible for another 0.5 s
    // after the finish begins, so isVisible alone would let the next rounds start the sequence
    // again; finishShown prevents that.
    if (biteCount < kMinimumBites || drinkCount != 1 || !nextButton || nextButton->isVisible() ||
        finishShown)
        return;
    using namespace eng;
    finishShown = true;
    nextButton->setEnabled(true);
    // The button has carried the camera's tag since startEating, so a tap on it now leads to
    // onCamera.
    nextButton->runAction(
        Sequence::create({DelayTime::create(kCameraWait), Show::create(), particleOn(2, nextButton),
                          DelayTime::create(kCameraPraiseWait), praise()}));
}
