/*
 * Plays the stove part of the pancake game: switch on, heat up, melt butter, make four pancakes
 * one by one, cool down and switch off. cookStep decides which control or tool answers a touch,
 * and toolStep decides what ToolEntry brings in next. A drag goes to the move function for
 * heldTool; when the hidden touchProbe meets a target, a sequence function plays the animation and
 * advances the state, mostly with touches off until it ends. Later pancakes re-enter through
 * DelayTask(4). Sprite tags hold the heat and each tool's progress.
 */
#include "scenes/cooking/Pancake_Level2.h"

#include <algorithm>
#include <span>
#include <string>

#include "alerts/PopUps.h"
#include "engine/Animation.h"
#include "engine/CompositeActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/Touch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/grid/NodeGrid.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemImage.h"
#include "game/GameState.h"
#include "scenes/common/SceneKit.h"
#include "scenes/cooking/StoveLayout.h"

using namespace StoveLayout;

using namespace SceneKit;

namespace {

// What is on the finger.
constexpr int kNoTool = -1, kButter = 1, kSpoon = 2, kPanSpatula = 3, kCarryingSpatula = 4;
// One round of scoop, pour, flip, lift and place is played per pancake. placeSequence indexes
// platePancakes with 0 to 3, so that array must hold at least this many.
constexpr int kPancakes = 4;
// Where a pancake has come, kept in the tags of the tools and of the pan's pancake.
enum SpoonTag : int { kSpoonEmpty = 0, kSpoonFull = 1 };
// movePanSpatula reads this to choose what contact with the pancake does: first a flip, then a
// lift. DelayTask(4) resets it for the next round.
enum PanSpatulaTag : int { kNotFlipped = 0, kFlipped = 1, kLifted = 2 };
enum CarryingSpatulaTag : int { kCarryWaits = 0, kCarryPlaced = 1 };
// pourSequence marks the pan as taken, which makes moveSpoon refuse a second pour until
// DelayTask(4) empties it.
enum PanPancakeTag : int { kPanEmpty = 0, kPancakeInPan = 99 };
// Lets switchOff find the oil particles that butterSequence hung on the pan.
constexpr int kFryingOilTag = 101;
constexpr int kPlaceHintTag = 1;  // the hint hand's bobbing over the serving plate
constexpr int kHintHand = 6;      // the only one of the seven ever shown
constexpr float kSlide = 0.7f;    // tools slide in, out and back in this time

// Heat set on the increase button before the butter and before the batter; the decrease
// button counts down from its own start.
constexpr int kHeatStep = 20, kButterHeat = 80, kBatterHeat = 120, kHeatMaxBeforeButter = 100;
// Heat is tested for equality, so the limits must be reachable in steps of kHeatStep: 0 to 80
// takes four presses, 80 to 120 two more, and 100 down to 0 five.
constexpr int kDecreaseStart = 100;

// Numbers for DelaySound, which must agree with delaySounds in kTables. kSoundButter also serves
// the scoop and the pour.
constexpr int kSoundWhoosh = 3, kSoundButter = 7, kSoundFrying = 11, kSoundStopAll = 99;

constexpr const char* kPickUp = "tool_pick_up.mp3";
constexpr const char* kBackToPlace = "tool_back_to_place.mp3";
constexpr const char* kBeep = "beep.mp3";

constexpr const char* kRawPancake = "screen2_cake_back_ani_1.png";
constexpr const char* kBrownedPancake = "screen2_cake_back_ani_4.png";
// These follow the picture panButter starts with. Four frames at 0.75 s last 3 s in
// butterSequence.
constexpr const char* kButterMelting[] = {
    "screen2_pan_butter_ani_2.png", "screen2_pan_butter_ani_3.png", "screen2_pan_butter_ani_4.png",
    "screen2_pan_butter_ani_5.png"};
constexpr const char* kPancakeCooking[] = {"screen2_cake_back_ani_2.png",
                                           "screen2_cake_back_ani_3.png"};

// The animation lasts the number of files times perFrame, so two files at 1 s take 2 s. Callers
// time their other actions by this length.
std::shared_ptr<eng::Animate> frames(std::span<const char* const> files, float perFrame) {
    auto animation = eng::Animation::create();
    for (const char* f : files) animation->addSpriteFrameWithFile(f);
    animation->setDelayPerUnit(perFrame);
    return eng::Animate::create(animation);
}

std::shared_ptr<eng::CallFunc> call(std::function<void()> fn) {
    return eng::CallFunc::create(std::move(fn));
}

}  // namespace

// In delaySounds a trailing true marks a looping effect, such as the frying one, which goes on
// until placeSequence asks for kSoundStopAll.
const SceneTables Pancake_Level2::kTables = {
    .banner = {.hostCall = BannerHostCall::Show,
               .adManage = false,
               .interstitial = Interstitial::ChartBoost},
    .menuBar = {.y = 950, .nextY = 950, .nextYInSmin = -110, .rockStep = 0.3f, .menuZ = 14},
    // The stove's sound tasks loop some effects.
    .delaySounds =
        {
            {1, "popup_open.mp3"},
            {2, "pop_up_close.mp3"},
            {3, "whoo_came.mp3"},
            {4, "add_powder.mp3", true},
            {5, "whoo_came.mp3"},
            {6, "pour1.mp3", true},
            {7, "add butter.mp3"},
            {8, "pouring_juice.mp3", true},
            {9, "stir the batter.mp3"},
            {10, "pour.mp3"},
            {11, "fry_donut.mp3", true},
            {kSoundStopAll, nullptr},
        },
    .particleKinds =
        {
            {.kind = 1, .plist = "success.plist", .globalZOne = true},
            {.kind = 2, .globalZOne = true},
            ribbonFall({384, 1024}),
        },
};

bool Pancake_Level2::init() {
    if (!GameScene::init()) return false;
    addTouchListener();
    addBanner(kTables.banner);
    addBackdrop();
    addMenuItem(kTables.menuBar);
    if (nextButton) nextButton->setTag(0);
    addSprites();
    SoundChecking();
    // Touches stay off until ToolEntry has put up the first hint.
    TouchStatus(false);
    // ToolEntry uses the hint hand and the tools without checking them, so it has to come after
    // addBackdrop and addSprites.
    runAction(eng::Sequence::create({call([this] { ToolEntry(); })}));
    scheduleCheck();
    addBackKeyListener();
    return true;
}

void Pancake_Level2::addBackdrop() {
    background = addFullScreen(this, "bg.png", "background");
    // The table spans the screen's width as the background does (wider than the design area on
    // a landscape screen); what stands on it scales by smin.
    addSprite(this, "table.png", "table", onTable(kTable))->setScale(std::max(sx, smin), smin);
    if (auto dust = eng::ParticleSystemQuad::create("backDustyParticles.plist")) {
        dust->setPosition(384, 512);
        dust->setGlobalZOrder(1);
        dust->setName("dust");
        background->addChild(dust);
    }
    for (size_t i = 0; i < hintHands.size(); ++i) {
        std::string name = i == kHintHand ? "hintHand" : "hintHand" + std::to_string(i);
        auto hand = spriteOrBlank("Indication_Hand.png");
        hand->setScale(i < 5 ? 0.7f * smin : smin);
        hand->setName(name);
        addChild(hand, 12);
        hand->setVisible(false);
        hintHands[i] = hand.get();
    }
}

void Pancake_Level2::addSprites() {
    // Both sprites stay hidden and serve for hit testing. panArea marks where butter and batter
    // may land; touchProbe is moved along with the held tool and tested against it and against the
    // target circles.
    panArea = addSprite(this, "detect_hotizontal.png", "panArea", onTable(kPanArea), 11);
    panArea->setScale(smin);
    touchProbe = addSprite(this, "detectSpr_img.png", "touchProbe", kProbeStart, 11);
    touchProbe->setScale(smin);
    for (auto* hidden : {panArea, touchProbe}) {
        hidden->setVisible(false);
        hidden->setOpacity(100);
    }
    addStove();
    addPan();
    addTools();
}

void Pancake_Level2::addStove() {
    stove = addSprite(this, "screen2_stove.png", "stove", onTable(kStove));
    stove->setScale(smin);
    increaseButton =
        addSprite(stove, "screen2_stove_inc_btn.png", "increaseButton", kIncreaseButton);
    // The tag is the heat itself: pressHeatButton adds to it and onIncrease compares it.
    increaseButton->setTag(0);
    decreaseButton =
        addSprite(stove, "screen2_stove_dec_btn.png", "decreaseButton", kDecreaseButton);
    decreaseButton->setTag(kDecreaseStart);
    stoveLight = addSprite(stove, "hc_stove_light1.png", "stoveLight", kStoveLight);
    temperatureButton =
        addSprite(stove, "screen2_stove_temp_btn.png", "temperatureButton", kTemperatureButton);
    // Without the label the level still plays, because the heat lives in the button tags and not
    // in the text.
    if (auto display = eng::Label::createWithTTF("0", "fonts/DIGITAL-7.TTF", 30, 0,
                                                 eng::TextHAlignment::Right)) {
        display->setPosition(centreOf(temperatureButton) + eng::Vec2(0, kDisplayRaise));
        display->setTextColor({0, 255, 0, 255});
        display->setName("temperatureDisplay");
        temperatureDisplay = display.get();
        temperatureButton->addChild(display);
    }
    // The anchor is the middle of the cord's right end, so kPowerCord places that end, and z -1
    // puts the cord behind the stove.
    addSprite(stove, "mixer_wire.png", "powerCord", kPowerCord, -1)->setAnchorPoint({1, 0.5f});
    onOffButton = addSprite(stove, "screen2_stove_off_btn.png", "onOffButton", kOnOffButton);
}

void Pancake_Level2::addPan() {
    panBack = addSprite(this, "screen2_pan_back.png", "panBack", onTable(kPan));
    panBack->setScale(smin);
    panButter = addSprite(panBack, "screen2_pan_butter_ani_1.png", "panButter", kPanButter);
    panButter->setVisible(false);
    panButter->setScale(0.75f);
    panSpatula = addSprite(panBack, "screen2_zaro.png", "panSpatula", panSpatulaAway());
    panSpatula->setTag(kNotFlipped);
    auto grid = eng::NodeGrid::create();
    grid->setName("pancakeGrid");
    panBack->addChild(grid);
    panPancake = addSprite(grid.get(), kRawPancake, "panPancake", kPanPancake);
    panPancake->setTag(kPanEmpty);
    // Scale 0 hides the pancake until pourSequence grows it. DelayTask(4) returns it to this
    // state.
    panPancake->setScale(0);
    // The front is added after the back, so that butter, pancake and spatula, which are children
    // of the back, come between the two.
    addSprite(this, "screen2_pan_frant.png", "panFront", onTable(kPan))->setScale(smin);
}

void Pancake_Level2::addTools() {
    butterPlate =
        addSprite(this, "screen1_plate.png", "butterPlate", offTablePoint(kButterPlateStart));
    butterPlate->setScale(smin);
    // The butter is a child of its plate, so its home and kButterInPan are points in the plate's
    // space.
    butter = addSprite(butterPlate, "screen2_plate_butter.png", "butter",
                       centreOf(butterPlate) + eng::Vec2(0, kButterRaise));

    batterBowl = addSprite(this, "screen1_bowl_back.png", "batterBowl", offTablePoint(kBowlStart));
    batterBowl->setScale(0.7f * smin);
    batter = addSprite(batterBowl, "screen1_bowl_mixed_ani_6.png", "batter", kBatter);
    batter->setAnchorPoint({0.5f, 0});
    addSprite(batterBowl, "screen1_bowl_frant.png", "bowlFront", centreOf(batterBowl));

    spoon = addSprite(this, "screen2_spoon.png", "spoon", offTablePoint(kSpoonStart), 11);
    spoon->setScale(smin);
    spoon->setTag(kSpoonEmpty);
    spoonBatter = addSprite(spoon, "screen2_spoon_mix_ani.png", "spoonBatter", kSpoonBatter);
    // Opacity shows the load: scoopSequence fades the batter in and pourSequence fades it out.
    spoonBatter->setOpacity(0);

    servingPlate =
        addSprite(this, "screen2_plate.png", "servingPlate", offTablePoint(kServingPlateStart));
    servingPlate->setScale(smin);
    // The stack is built in advance and hidden. placeSequence reveals the next pancake instead of
    // moving one over from the spatula.
    for (size_t i = 0; i < platePancakes.size(); ++i) {
        std::string name = "platePancake" + std::to_string(i + 1);
        platePancakes[i] =
            addSprite(servingPlate, kBrownedPancake, name.c_str(), kPlatePancakes[i]);
        platePancakes[i]->setVisible(false);
    }

    carryingSpatula = addSprite(this, "screen2_zaro.png", "carryingSpatula",
                                offTablePoint(kCarryingSpatulaStart));
    carryingSpatula->setScale(smin);
    carryingSpatula->setTag(kCarryWaits);
    carriedPancake = addSprite(carryingSpatula, kBrownedPancake, "carriedPancake", kCarriedPancake);
}

eng::Vec2 Pancake_Level2::butterHint() const {
    return onTable(kHintButter) - eng::Vec2(40 * smin, 0);
}

// Beside the pan, as far beyond the screen's right edge as beyond the table's: on a landscape
// screen the table ends before the screen does.
eng::Vec2 Pancake_Level2::panSpatulaAway() const {
    // The margin is in scene units but the result is in the pan's space, which is scaled by smin,
    // hence the division below: a margin of 100 at smin 0.5 becomes 200.
    float margin = visibleSize.width - onTable({768, 0}).x;
    return kPanSpatulaAway + eng::Vec2(margin / smin, 0);
}

eng::Vec2 Pancake_Level2::awayRight(const eng::Node* node) const {
    return {kAwayX * sx, node->getPositionY()};
}

void Pancake_Level2::ToolEntry() {
    using namespace eng;
    // Counts first and acts afterwards, so a caller that wants entry n must leave toolStep at n -
    // 1. DelayTask(4) sets 3 to get the bowl and spoon again.
    ++toolStep;
    DelaySound(kSoundWhoosh);
    switch (toolStep) {
        case 1:
            hintAt(onTable(kHintOnOff));
            giveTouchesBack();
            break;
        case 2:
            hintAt(onTable(kHintIncrease));
            giveTouchesBack();
            break;
        case 3:
            butterPlate->runAction(
                Sequence::create({MoveTo::create(kSlide, onTable(kButterPlateAt)), call([this] {
                                      hintAt(butterHint());
                                      giveTouchesBack();
                                  })}));
            break;
        case 4:
            batterBowl->runAction(MoveTo::create(kSlide, onTable(kBowlAt)));
            // The spoon starts 0.5 s after the bowl and arrives at 1.2 s, when the bowl is already
            // in place, so its arrival ends the step for both.
            spoon->runAction(Sequence::create(
                {DelayTime::create(0.5f), call([this] { DelaySound(kSoundWhoosh); }),
                 MoveTo::create(kSlide, onTable(kSpoonAt)), call([this] {
                     hintAt(onTable(kHintSpoon));
                     giveTouchesBack();
                 })}));
            break;
        case 5:
            // Spoon, bowl and pan spatula move in turn: 0 to 0.7 s, 0.7 to 1.4 s and 1.4 to 2.1 s.
            // The spatula needs a Show because liftSequence hid it in the round before.
            spoon->runAction(MoveTo::create(kSlide, awayRight(spoon)));
            batterBowl->runAction(Sequence::create(
                {DelayTime::create(kSlide), call([this] { DelaySound(kSoundWhoosh); }),
                 MoveTo::create(kSlide, awayRight(batterBowl))}));
            panSpatula->runAction(
                Sequence::create({DelayTime::create(2 * kSlide), Show::create(),
                                  MoveTo::create(kSlide, kPanSpatulaRest), call([this] {
                                      hintAt(onTable(kHintPanSpatula));
                                      giveTouchesBack();
                                  })}));
            // Touches are back before the spatula has arrived, so it can be caught in mid-slide;
            // endSlide deals with that.
            giveTouchesBack();
            break;
        case 6:
            hintAt(onTable(kHintDecrease));
            giveTouchesBack();
            break;
        default:
            break;
    }
}

// Late steps that the sequences call at a set moment of their animation. Task numbers without a
// case do nothing.
void Pancake_Level2::DelayTask(int task) {
    using namespace eng;
    switch (task) {
        case 1: {  // the finale: the next button comes with ribbons and a firework
            // Without its picture there is no next button, yet the touches must come back so
            // that the child can still leave through the menu.
            Node* host = nextButton ? static_cast<Node*>(nextButton) : this;
            if (nextButton) nextButton->setEnabled(true);
            host->runAction(Sequence::create(
                {DelayTime::create(0.5f), call([this] { DelayParticle(4, background, {}); }),
                 DelayTime::create(1), Show::create(), call([this] {
                     DelayParticle(2, nextButton, nextButton ? centreOf(nextButton) : Vec2());
                     giveTouchesBack();
                     onFeedBackSound();
                 })}));
            break;
        }
        case 3:
            panPancake->setTexture(kBrownedPancake);
            break;
        case 4:  // the next pancake
            panSpatula->setTag(kNotFlipped);
            panPancake->setTag(kPanEmpty);
            carryingSpatula->setTag(kCarryWaits);
            panPancake->setTexture(kRawPancake);
            // Scale 0 also undoes the mirrored x scale of -1 that the flip leaves behind.
            panPancake->setScale(0);
            // Heating and butter belong to the first round alone, so the restart skips them:
            // ToolEntry raises 3 to 4, and cookStep 4 makes the spoon answer touches.
            toolStep = 3;
            cookStep = 4;
            ToolEntry();
            break;
        default:
            break;
    }
}

void Pancake_Level2::hintAt(eng::Vec2 p) {
    ArrowMove(hintHands[kHintHand], onScreen(p), 180, 2);
}

// A hint over a tool let go near an edge must still be seen: the hand stays inside the screen.
eng::Vec2 Pancake_Level2::onScreen(eng::Vec2 p) const {
    const eng::Sprite* hand = hintHands[kHintHand];
    float halfW = 0.5f * hand->getContentSize().width * hand->getScaleX();
    float halfH = 0.5f * hand->getContentSize().height * hand->getScaleY();
    // Keeps the whole hand in view: with a half width of 50 on a screen 768 wide, x = 760 becomes
    // 718. The inner max stops the upper bound from falling below the lower one when the screen is
    // smaller than the hand, which std::clamp does not allow.
    return {std::clamp(p.x, halfW, std::max(halfW, visibleSize.width - halfW)),
            std::clamp(p.y, halfH, std::max(halfH, visibleSize.height - halfH))};
}

// Hides the hand but leaves its actions running. The bob from showPlaceHint contains a Show, so it
// must be stopped as well or the hand would reappear.
void Pancake_Level2::hideHint() {
    hintHands[kHintHand]->setVisible(false);
}

// Sequences end in their own time, perhaps while a pop-up is open. Touches then stay off, so that
// the level does not react beneath it.
void Pancake_Level2::giveTouchesBack() {
    if (!popUpOpen()) TouchStatus(true);
}

// The box must be in the scene's space, like the probe's own. panArea's box qualifies because both
// sprites are children of the scene.
bool Pancake_Level2::probeMeets(const eng::Rect& box) const {
    return touchProbe->getBoundingBox().intersectsRect(box);
}

// Takes the circle in design units; onTable and smin bring centre and radius into the probe's
// space.
bool Pancake_Level2::probeMeets(eng::Vec2 designCentre, float radius) const {
    return touchProbe->getBoundingBox().intersectsCircle(onTable(designCentre), radius * smin);
}

// Follows the first finger and needs a non-empty list, which the three touch handlers check
// beforehand.
eng::Vec2 Pancake_Level2::touchPointOf(const std::vector<eng::Touch*>& touches) const {
    return convertToNodeSpace(touches[0]->getLocation());
}

// ---- Touches -----------------------------------------------------------------------------

void Pancake_Level2::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touchPointOf(touches);
    // A bounding box is relative to the parent, so each tool is tested in its parent's space: the
    // plate for the butter, the scene for the spoon, the pan for its spatula.
    if (cookStep == 2 &&
        butter->getBoundingBox().containsPoint(butterPlate->convertToNodeSpace(touchPoint))) {
        endSlide(butterPlate, onTable(kButterPlateAt));
        pickUp(kButter, butter->getPosition(),
               panArea->getPosition() + eng::Vec2(0, kHintOverPan * smin));
    }
    if (cookStep == 4 && spoon->getBoundingBox().containsPoint(touchPoint)) {
        // Has to come before pickUp, which is given the spoon's position as its home; in mid-slide
        // that would be some point on the way.
        endSlide(spoon, onTable(kSpoonAt));
        eng::Vec2 hint = spoon->getTag() == kSpoonEmpty
                             ? batterBowl->getPosition() + eng::Vec2(0, kHintOverTool * smin)
                             : panArea->getPosition() + eng::Vec2(0, kHintOverPanForSpoon * smin);
        pickUp(kSpoon, spoon->getPosition(), hint);
        spoon->runAction(eng::RotateTo::create(0.2f, 0));
        return;
    }
    if (cookStep == 5 &&
        panSpatula->getBoundingBox().containsPoint(panBack->convertToNodeSpace(touchPoint))) {
        endSlide(panSpatula, kPanSpatulaRest);
        pickUp(kPanSpatula, panSpatula->getPosition(),
               panArea->getPosition() + eng::Vec2(0, kHintOverPan * smin));
        return;
    }
    eng::Vec2 inStove = stove->convertToNodeSpace(touchPoint);
    if (onOffButton->getBoundingBox().containsPoint(inStove)) {
        // Step 0 allows switching on, and step 8, reached when the heat is down to 0, allows
        // switching off. At other steps the touch is swallowed without a beep.
        if (cookStep != 0 && cookStep != 8) return;
        audio().playEffect(kBeep);
        hideHint();
        if (cookStep == 0)
            switchOn();
        else
            switchOff();
        return;
    }
    if (increaseButton->getBoundingBox().containsPoint(inStove)) {
        int heat = increaseButton->getTag();
        // At step 1 the tag climbs from 0 to 80, where onIncrease ends the step. At step 3 it goes
        // on from 80 to 120.
        if ((heat < kHeatMaxBeforeButter && cookStep == 1) || (heat < kBatterHeat && cookStep == 3))
            onIncrease();
        return;
    }
    // Meant for the time after the fourth pancake. Step 7 is set after the earlier ones too, but
    // placeSequence turns touches off then and DelayTask(4) goes back to step 4.
    if (decreaseButton->getBoundingBox().containsPoint(inStove) && cookStep == 7 &&
        decreaseButton->getTag() > 0)
        onDecrease();
}

void Pancake_Level2::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touchPointOf(touches);
    auto& platform = eng::Platform::instance();
    platform.log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    // Each format must take exactly two floats, to match the log call in the loop.
    const std::pair<const char*, eng::Node*> spaces[] = {
        {"nodeStove: X= %f  and  Y=%f", stove},
        {"nodeHandi: X= %f  and  Y=%f", panBack},
        {"nodeButter1: X= %f  and  Y=%f", butterPlate},
        {"nodePlate: X= %f  and  Y=%f", servingPlate}};
    for (auto [format, node] : spaces) {
        eng::Vec2 p = node->convertToNodeSpace(touchPoint);
        platform.log(format, p.x, p.y);
    }
    // Most sequences clear heldTool when they start, so further moves of the same finger do
    // nothing. liftSequence instead hands the drag over to the carrying spatula.
    switch (heldTool) {
        case kButter:
            moveButter(touchPoint);
            break;
        case kSpoon:
            moveSpoon(touchPoint);
            break;
        case kPanSpatula:
            movePanSpatula(touchPoint);
            break;
        case kCarryingSpatula:
            moveCarryingSpatula(touchPoint);
            break;
        default:
            break;
    }
}

void Pancake_Level2::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touchPointOf(touches);
    letGo();
}

// No new touch position comes with this call, so a full spoon is left at the last known
// touchPoint.
void Pancake_Level2::letGoBeforePopUp() {
    letGo();
}

// The held tool goes back as on any release; the carrying spatula stays where it is and the
// next drag carries it on.
void Pancake_Level2::letGo() {
    switch (heldTool) {
        case kButter:
            releaseButter();
            break;
        case kSpoon:
            releaseSpoon();
            break;
        case kPanSpatula:
            releasePanSpatula();
            break;
        case kCarryingSpatula:
            releaseCarryingSpatula();
            break;
        default:
            break;
    }
    if (heldTool != kCarryingSpatula) heldTool = kNoTool;
}

// ---- Stove -------------------------------------------------------------------------------

void Pancake_Level2::switchOn() {
    onOffButton->setTexture("screen2_stove_on_btn.png");
    stoveLight->setTexture("hc_stove_light.png");
    cookStep = 1;
    ToolEntry();
}

void Pancake_Level2::switchOff() {
    using namespace eng;
    onOffButton->setTexture("screen2_stove_off_btn.png");
    stoveLight->setTexture("hc_stove_light1.png");
    // No check in onTouchesBegan accepts step 9, so the stove and the tools are finished from here
    // on.
    cookStep = 9;
    panBack->removeChildByTag(kFryingOilTag);
    TouchStatus(false);
    // After 0.5 s the plate grows for 1 s while it jumps for 1.5 s, and Spawn lasts as long as the
    // longer of the two. The particles follow at 2 s and the finale at 2.5 s.
    servingPlate->runAction(Sequence::create(
        {DelayTime::create(0.5f), call([this] { DelaySound(kSoundWhoosh); }),
         Spawn::create(
             {ScaleTo::create(1, kShowOffScale * smin),
              JumpTo::create(1.5f, {kShowOff.x * sx, kShowOff.y * sy}, kShowOffHeight * smin, 1)}),
         call([this] { DelayParticle(1, servingPlate, centreOf(servingPlate)); }),
         DelayTime::create(0.5f), call([this] { DelayTask(1); })}));
}

void Pancake_Level2::pressHeatButton(eng::Sprite* button, int change) {
    button->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 0.96f), eng::ScaleTo::create(0.1f, 1)}));
    audio().playEffect(kBeep);
    button->setTag(button->getTag() + change);
    if (temperatureDisplay) temperatureDisplay->setString(std::to_string(button->getTag()));
}

// A branch needs both its exact heat and its step. The press to 100 on the way to 120 matches
// neither and just updates the display.
void Pancake_Level2::onIncrease() {
    pressHeatButton(increaseButton, kHeatStep);
    int heat = increaseButton->getTag();
    if (heat == kButterHeat && cookStep == 1) {
        hideHint();
        ToolEntry();
        cookStep = 2;
    } else if (heat == kBatterHeat && cookStep == 3) {
        hideHint();
        ToolEntry();
        cookStep = 4;
    }
}

void Pancake_Level2::onDecrease() {
    pressHeatButton(decreaseButton, -kHeatStep);
    // Presses above 0 just update the display. At 0 the on/off button becomes the target, and step
    // 8 lets it answer.
    if (decreaseButton->getTag() != 0) return;
    hideHint();
    hintAt(onTable(kHintOnOff));
    cookStep = 8;
}

// ---- Tools -------------------------------------------------------------------------------

// A tool caught while it still slides in is taken as if it had arrived: the end of its slide
// would otherwise hand the touches back in the middle of the step the finger has started.
void Pancake_Level2::endSlide(eng::Node* tool, eng::Vec2 rest) {
    // A tool at rest is left alone. This matters for a full spoon, which may lie where it was let
    // go and would otherwise jump to kSpoonAt.
    if (tool->getNumberOfRunningActions() == 0) return;
    tool->stopAllActions();
    tool->setPosition(rest);
}

void Pancake_Level2::pickUp(int tool, eng::Vec2 home, eng::Vec2 hint) {
    audio().playEffect(kPickUp);
    heldTool = tool;
    // Given in the space of the tool's parent. The butter and an empty spoon return here; the pan
    // spatula goes to kPanSpatulaRest.
    toolHome = home;
    hintAt(hint);
}

void Pancake_Level2::moveButter(eng::Vec2 at) {
    butter->setPosition(butterPlate->convertToNodeSpace(at));
    touchProbe->setPosition(at);
    if (probeMeets(panArea->getBoundingBox())) butterSequence();
}

void Pancake_Level2::moveSpoon(eng::Vec2 at) {
    spoon->setPosition(at);
    if (spoon->getTag() == kSpoonEmpty) {
        touchProbe->setPosition(at);
        if (probeMeets(kScoopCircle.centre, kScoopCircle.radius)) scoopSequence();
        return;
    }
    // A full spoon pours at a distance from the finger, so the probe is shifted before the pan
    // test, while an empty one scoops right at the finger.
    touchProbe->setPosition(at + kPourProbeOffset * smin);
    if (probeMeets(panArea->getBoundingBox()) && panPancake->getTag() != kPancakeInPan)
        pourSequence();
}

void Pancake_Level2::movePanSpatula(eng::Vec2 at) {
    eng::Vec2 inPan = panBack->convertToNodeSpace(at);
    // The spatula follows the finger inside this band of the pan's space. Outside it, spatula and
    // probe keep their last position.
    if (inPan.x > kBandMinX && inPan.x < kBandMaxX && inPan.y > kBandMinY && inPan.y < kBandMaxY) {
        panSpatula->setPosition(inPan);
        touchProbe->setPosition(at);
    }
    if (!probeMeets(kFlipCircle.centre, kFlipCircle.radius)) return;
    // flipSequence lets go of the tool, so one drag cannot both flip and lift: the lift needs a
    // second pick-up.
    if (panSpatula->getTag() == kNotFlipped)
        flipSequence();
    else if (panSpatula->getTag() == kFlipped)
        liftSequence();
}

void Pancake_Level2::moveCarryingSpatula(eng::Vec2 at) {
    // heldTool survives a release here, so the spatula jumps to the finger on the next drag,
    // wherever that begins.
    carryLetGo = false;
    carryingSpatula->setPosition(at);
    touchProbe->setPosition(at);
    // Looking for the bob by its tag starts the hint and its sound once per drag and not on each
    // move. A release removes the bob, so the next drag starts it again.
    if (hintHands[kHintHand]->getNumberOfRunningActionsByTag(kPlaceHintTag) == 0 &&
        carryingSpatula->getTag() == kCarryWaits)
        showPlaceHint();
    if (probeMeets(kPlateCircle.centre, kPlateCircle.radius) &&
        carryingSpatula->getTag() == kCarryWaits)
        placeSequence();
}

void Pancake_Level2::showPlaceHint() {
    using namespace eng;
    audio().playEffect(kPickUp);
    Sprite* hand = hintHands[kHintHand];
    // An earlier hint motion would otherwise compete with the bob for the hand's position.
    hand->stopAllActions();
    Vec2 p = servingPlate->getPosition() + kPlaceHintOffset * smin;
    hand->setPosition(p);
    // Bobs about its point: down 10, back, up 10. Moves to fixed points, so it never drifts.
    auto bob = RepeatForever::create(
        Sequence::create({Show::create(), MoveTo::create(0.2f, p - Vec2(0, 10)),
                          MoveTo::create(0.2f, p), MoveTo::create(0.2f, p + Vec2(0, 10))}));
    bob->setTag(kPlaceHintTag);
    hand->runAction(bob);
}

// The butter travels for 0.5 s, panButter spreads until 1 s and the melting frames run until 4 s,
// when hint and touches return. The state changes at once, not at the end.
void Pancake_Level2::butterSequence() {
    using namespace eng;
    hideHint();
    TouchStatus(false);
    DelaySound(kSoundButter);
    butter->runAction(Sequence::create({MoveTo::create(0.5f, kButterInPan), Hide::create()}));
    panButter->runAction(
        Sequence::create({DelayTime::create(0.5f), Show::create(), ScaleTo::create(0.5f, 1)}));
    if (auto oil = ParticleSystemQuad::create("fry_oil.plist")) {
        oil->setPosition(panButter->getPosition());
        oil->setScale(0.5f);
        oil->setName("fryingOil");
        panBack->addChild(oil, 1, kFryingOilTag);
        oil->setVisible(false);
        // The oil appears at 3.5 s, during the last melting frame, which runs from 3.25 s to 4 s.
        oil->runAction(Sequence::create({DelayTime::create(3.5f), Show::create()}));
    }
    panButter->runAction(
        Sequence::create({DelayTime::create(1), frames(kButterMelting, 0.75f), call([this] {
                              DelayParticle(1, panBack, centreOf(panBack));
                              hintAt(onTable(kHintIncrease));
                              giveTouchesBack();
                          })}));
    butterPlate->runAction(Sequence::create(
        {DelayTime::create(1), MoveTo::create(kSlide, offTablePoint({kAwayX, kButterPlateAt.y}))}));
    // Otherwise lifting the finger would make releaseButter pull the butter back to its plate.
    heldTool = kNoTool;
    cookStep = 3;
}

void Pancake_Level2::scoopSequence() {
    using namespace eng;
    hideHint();
    TouchStatus(false);
    // Dip and return take 0.5 s each. After 1 s the spoon is back at kSpoonAt and must be picked
    // up again to pour.
    spoon->runAction(Sequence::create(
        {Spawn::create({MoveTo::create(0.5f, onTable(kScoopDip)), RotateTo::create(0.5f, 10)}),
         call([this] { DelaySound(kSoundButter); }),
         Spawn::create({MoveTo::create(0.5f, onTable(kSpoonAt)), RotateTo::create(0.5f, 0)}),
         call([this] {
             hintAt(onTable(kPanArea) + Vec2(0, kHintOverPanForSpoon * smin));
             giveTouchesBack();
         })}));
    // The batter sinks on the first three scoops and keeps its level on the fourth.
    if (pancakesDone < kPancakes - 1)
        batter->runAction(
            Sequence::create({DelayTime::create(0.5f), MoveBy::create(0.75f, {0, -kBatterDrop})}));
    spoonBatter->runAction(Sequence::create({DelayTime::create(0.5f), FadeTo::create(1, 255)}));
    spoon->setTag(kSpoonFull);
    heldTool = kNoTool;
}

void Pancake_Level2::pourSequence() {
    using namespace eng;
    TouchStatus(false);
    hideHint();
    spoon->setTag(kSpoonEmpty);
    panPancake->setTag(kPancakeInPan);
    // Tilting takes 1 s, dripping 0.5 s and the wait 0.5 s, and the spoon is home at 3 s. Between
    // 1 s and 2 s the batter fades from the spoon while the pancake grows in the pan.
    spoon->runAction(Sequence::create(
        {Spawn::create({MoveTo::create(1, onTable(kPourTilt)), RotateTo::create(1, 10)}),
         call([this] { DelaySound(kSoundButter); }),
         Spawn::create({MoveTo::create(0.5f, onTable(kPourDrip)), RotateTo::create(0.5f, 0)}),
         DelayTime::create(0.5f), MoveTo::create(1, onTable(kSpoonAt))}));
    spoonBatter->runAction(Sequence::create({DelayTime::create(1), FadeTo::create(1, 0)}));
    panPancake->runAction(
        Sequence::create({DelayTime::create(1), Show::create(), ScaleTo::create(1, 1),
                          call([this] { DelaySound(kSoundFrying); })}));
    // A second sequence on the same sprite, timed to start at 3 s, after the growing has ended at
    // 2 s. Its two frames end at 5 s, and ToolEntry then sends in the pan spatula.
    panPancake->runAction(
        Sequence::create({DelayTime::create(3), frames(kPancakeCooking, 1), call([this] {
                              DelayParticle(1, panBack, centreOf(panBack));
                              ToolEntry();
                          })}));
    cookStep = 5;
    heldTool = kNoTool;
}

void Pancake_Level2::flipSequence() {
    using namespace eng;
    hideHint();
    TouchStatus(false);
    audio().playEffect("item_jump.mp3");
    panPancake->runAction(
        Spawn::create({ScaleTo::create(1.5f, -1, 1), JumpTo::create(1.5f, kPanPancake, 100, 1)}));
    // Halfway through the 1.5 s flip the x scale passes 0 and the pancake has no width, so the
    // change to the browned picture goes unseen.
    runAction(Sequence::create({DelayTime::create(0.75f), call([this] { DelayTask(3); })}));
    // Wait, slide and wait add up to 0.75 + 0.7 + 0.75 = 2.2 s, so touches return after the
    // pancake has landed at 1.5 s.
    panSpatula->runAction(
        Sequence::create({DelayTime::create(0.75f), MoveTo::create(kSlide, kPanSpatulaRest),
                          DelayTime::create(0.75f), call([this] {
                              hintAt(onTable(kHintPanSpatula));
                              giveTouchesBack();
                          })}));
    panSpatula->setTag(kFlipped);
    heldTool = kNoTool;
}

void Pancake_Level2::liftSequence() {
    hideHint();
    // Touches stay on, unlike in flipSequence, because the same drag continues with the carrying
    // spatula, a separate sprite on the scene that is not bound to the pan.
    panPancake->setVisible(false);
    panSpatula->setVisible(false);
    panSpatula->setPosition(panSpatulaAway());
    // The pancake leaves the pan on the spatula under the finger, even if the finger lets go
    // before it moves again.
    carryingSpatula->setPosition(touchPoint);
    carryLetGo = false;
    carryingSpatula->setVisible(true);
    carriedPancake->setVisible(true);
    servingPlate->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.25f, onTable(kServingPlateAt)), call([this] {
                                   // Let go meanwhile: the hint stays over the spatula.
                                   if (!carryLetGo) hintAt(onTable(kHintServingPlate));
                               })}));
    panSpatula->setTag(kLifted);
    heldTool = kCarryingSpatula;
    cookStep = 6;
}

void Pancake_Level2::placeSequence() {
    using namespace eng;
    hintHands[kHintHand]->stopAllActions();
    hideHint();
    carriedPancake->setVisible(false);
    // The count before the increment is the index of the next free place: 0 for the first pancake,
    // 3 for the fourth.
    platePancakes[pancakesDone]->setVisible(true);
    ++pancakesDone;
    // Ends the frying loop that pourSequence started.
    DelaySound(kSoundStopAll);
    DelayParticle(1, servingPlate, centreOf(servingPlate));
    carryingSpatula->setTag(kCarryPlaced);
    TouchStatus(false);
    carryingSpatula->runAction(MoveTo::create(0.5f, awayRight(carryingSpatula)));
    // After the first three pancakes the plate slides out and the next round begins 1.5 s after
    // placing. After the fourth it stays for the jump in switchOff, and ToolEntry points to the
    // decrease button.
    if (pancakesDone < kPancakes)
        servingPlate->runAction(
            Sequence::create({DelayTime::create(0.5f), MoveTo::create(1, awayRight(servingPlate)),
                              call([this] { DelayTask(4); })}));
    else
        ToolEntry();
    heldTool = kNoTool;
    cookStep = 7;
}

void Pancake_Level2::releaseButter() {
    audio().playEffect(kBackToPlace);
    hideHint();
    // A pick-up during the slide would store a point on the way as the butter's home, so touches
    // wait for its end.
    TouchStatus(false);
    butter->runAction(eng::Sequence::create({eng::MoveTo::create(kSlide, toolHome), call([this] {
                                                 hintAt(butterHint());
                                                 giveTouchesBack();
                                             })}));
}

void Pancake_Level2::releaseSpoon() {
    using namespace eng;
    audio().playEffect(kBackToPlace);
    hideHint();
    TouchStatus(false);
    // A full spoon stays where it was let go; an empty one goes home.
    bool full = spoon->getTag() == kSpoonFull;
    Vec2 to = full ? touchPoint : toolHome;
    // Worked out now and captured by value, since touchPoint may have changed when the callback
    // runs.
    Vec2 hint = full ? touchPoint + Vec2(0, kHintOverTool * smin) : onTable(kHintSpoon);
    spoon->runAction(
        Sequence::create({Spawn::create({MoveTo::create(kSlide, to), RotateTo::create(kSlide, 0)}),
                          call([this, hint] {
                              hintAt(hint);
                              giveTouchesBack();
                          })}));
}

void Pancake_Level2::releasePanSpatula() {
    audio().playEffect(kBackToPlace);
    hideHint();
    TouchStatus(false);
    panSpatula->runAction(
        eng::Sequence::create({eng::MoveTo::create(kSlide, kPanSpatulaRest), call([this] {
                                   hintAt(onTable(kHintPanSpatula));
                                   giveTouchesBack();
                               })}));
}

void Pancake_Level2::releaseCarryingSpatula() {
    // Stops the plate's slide in liftSequence from moving the hint to the plate after the finger
    // has already lifted.
    carryLetGo = true;
    hideHint();
    // The bob has to go before hintAt, or it would keep pulling the hand back to the plate.
    hintHands[kHintHand]->stopActionByTag(kPlaceHintTag);
    hintAt(carryingSpatula->getPosition() + eng::Vec2(0, kHintOverTool * smin));
}

// ---- Leaving -----------------------------------------------------------------------------

void Pancake_Level2::onNextLevel() {
    audio().stopAllEffects();
    playButtonSound();
    TouchStatus(false);
    // The button dips to 95 percent and returns to smin, its resting scale; the transition opens
    // after these 0.2 s.
    nextButton->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 0.95f * smin),
                               eng::ScaleTo::create(0.1f, smin), call([this] { Next_Wait(1); })}));
}

void Pancake_Level2::Next_Wait(int step) {
    if (step != 1) return;
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::LoadingToDecoration);
}
