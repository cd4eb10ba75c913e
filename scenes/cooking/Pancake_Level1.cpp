/*
 * Runs the mixing level as a chain of six tool steps: flour, milk, sugar, baking powder, eggs,
 * then the mixer. ToolEntry advances toolStep and brings the tool in, HandIndication points at it
 * and hands the touches back, and the touch handlers turn a drag into StartPour, StartEggDrop or
 * StirCheck. The end of a pour and the second cracked egg call ToolEntry again, while enough
 * stirring leads to FinishStirring and the next button. toolHeld is 1 while a finger carries
 * something; letting go early runs ReturnHeldTool, which keeps the step.
 */
#include "scenes/cooking/Pancake_Level1.h"

#include <algorithm>

#include "alerts/PopUps.h"
#include "engine/Animation.h"
#include "engine/CompositeActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/grid/NodeGrid.h"
#include "engine/grid/Waves3D.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/MenuItemImage.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "promo/MyAds.h"
#include "scenes/common/SceneKit.h"

using namespace SceneKit;

namespace {

using eng::Vec2;

// Design points; the y of the table's props is in smin (they stand on the table).
constexpr Vec2 kToolRest{593, 346};
// x lies past the design width of 768 and goes through away(), so a finished tool ends beyond the
// right edge. The y is that of kToolRest, which keeps the exit level.
constexpr Vec2 kToolGone{1393, 346};
constexpr Vec2 kDropArea{236, 453};
constexpr Vec2 kBowlHint{237, 531};
constexpr Vec2 kMixerAbove{260, 576};
constexpr Vec2 kMixerRest{260, 464};
constexpr Vec2 kMixerGone{1028, 576};
constexpr Vec2 kEggBack{578, 356};
constexpr float kToolEntrySeconds = 0.7f;
constexpr int kHintDegrees = 210;
constexpr int kHintMotion = 2;

// Where the hint hand points in each tool step (index = toolStep).
constexpr Vec2 kHintAt[7] = {{},         {583, 500}, {591, 516}, {590, 450},
                             {591, 516}, {568, 470}, {286, 623}};

// The stir area: the mixer follows the finger only inside it (design x, y in smin; bounds in).
constexpr float kStirLeft = 137, kStirRight = 387, kStirBottom = 400, kStirTop = 538;

// How each pouring tool pours (index 0 = tool step 1).
struct PourStep {
    Vec2 tilt;  // design x, y in smin
    float tiltAngle;
    int soundTask;
    float heapShrink;          // 0: the tool has no heap
    bool restoresRestPicture;  // task 1 on the way back (milk, baking powder)
};
constexpr PourStep kPours[4] = {
    {{405, 546}, -60, 2, 0.95f, false},
    {{327, 518}, -60, 1, 0, true},
    {{416, 523}, -50, 2, 0.9f, false},
    {{277, 555}, -60, 2, 0, true},
};

// Seen from the drop: tilt 0.5 s, pour 5.2 s, stand up 0.2 s, back 0.5 s, pause, leave 0.5 s.
constexpr float kTiltSeconds = 0.5f, kPourWait = 5.2f, kStandUpSeconds = 0.2f;
constexpr float kBackSeconds = 0.5f, kPauseBeforeLeaving = 0.5f, kLeaveSeconds = 0.5f;
// Counted from the drop, the stream shows from 0.6 s to 5.6 s, inside the tilted span of 0.5 s to
// 5.7 s. Made longer, it would still pour while the tool stands up.
constexpr float kParticlesAfter = 0.6f, kParticlesFor = 5;
// The ingredient fades in from 0.5 s to 5.5 s, and success follows at once, or at 5.7 s for milk.
// Both fit before the tool has left and calls ToolEntry at 7.4 s (0.5 + 5.2 + 0.2 + 0.5 + 0.5 +
// 0.5).
constexpr float kLayerAfter = 0.5f, kLayerFadeSeconds = 5, kMilkParticleExtra = 0.2f;

// The batter's pictures, one per stir advance.
constexpr const char* kBatterPictures[] = {
    "screen1_bowl_mixed_ani_1.png", "screen1_bowl_mixed_ani_2.png", "screen1_bowl_mixed_ani_3.png",
    "screen1_bowl_mixed_ani_4.png", "screen1_bowl_mixed_ani_5.png", "screen1_bowl_mixed_ani_6.png",
};
// StirAdvance runs six times: the first shows picture 0 and sets stirStep to 1, the next four show
// pictures 1 to 4 and bring it to 5, and the sixth finds 5 and finishes with picture 5. Change
// this together with the picture array.
constexpr int kStirAdvancesToFinish = 5;
// The first advance comes at once and the other five wait 3 s each, so the batter is finished
// after 15 s at the earliest.
constexpr float kStirGateSeconds = 3, kStirSoundGateSeconds = 1.2f;

// Also used as a timer: the stirring code runs a bare DelayTime on bowlFront or background, and
// the node counts as busy until it ends. Another action on those nodes would hold the gate shut as
// well.
bool isIdle(const eng::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

}  // namespace

// Sound tasks 1 and 2 are the soundTask values of kPours, and 3 is the stirring sound. Particle
// kind 2 also shows and enables the next button, so the way to the next level depends on
// FinishStirring asking for it.
const SceneTables Pancake_Level1::kTables = {
    .banner = {.hostCall = BannerHostCall::Show,
               .adManage = false,
               .interstitial = Interstitial::Admob},
    .menuBar = {.y = 960, .nextY = 840, .nextYInSmin = 0, .rockStep = 0.5f, .menuZ = 15},
    // Some of the level's sound tasks loop.
    .delaySounds =
        {
            {1, "pouring_juice.mp3", true},
            {2, "add_powder.mp3", true},
            {3, "yogurt.mp3"},
            {kStopAllSounds, nullptr},
        },
    .particleKinds =
        {
            {.kind = 1, .plist = "success.plist", .praiseAfter = true},
            {.kind = 2, .plist = "successSparkle_small.plist", .enableNextButton = true},
            ribbonFall({384, 1024}),
        },
};

Vec2 Pancake_Level1::design(float x, float ySmin) const {
    return tablePoint({x, ySmin});
}

// For places out of view. With sx 3 and smin 1 the screen is 2304 wide: design() would put x 1361
// at 1152 + 977 = 2129, still visible, while away() gives 4083.
Vec2 Pancake_Level1::away(Vec2 p) const {
    return offTablePoint(p);
}

// The action keeps a bare pointer to the layer, which holds up because it is run on the layer
// itself or on nodes below it. Keep to that when adding a use.
std::shared_ptr<eng::Action> Pancake_Level1::call(void (Pancake_Level1::*step)()) {
    return eng::CallFunc::create([this, step] { (this->*step)(); });
}

bool Pancake_Level1::init() {
    if (!GameScene::init()) return false;
    addTouchListener();
    addBanner(kTables.banner);
    addBackdrop();
    addHintHands();
    addMenuItem(kTables.menuBar);
    addSprites();
    SoundChecking();
    // The first tool starts moving on the next frame.
    runAction(eng::Sequence::create({call(&Pancake_Level1::ToolEntry)}));
    // By now the backdrop, hands, menu and sprites exist, so the periodic check and the back key
    // find a complete screen.
    scheduleCheck();
    addBackKeyListener();
    return true;
}

void Pancake_Level1::addBackdrop() {
    background = addFullScreen(this, "bg.png", "background");
    table = addSprite(this, "table.png", "table", design(384, 301));
    // As wide as the screen, like the background; what stands on it scales by smin.
    table->setScale(std::max(sx, smin), smin);
}

void Pancake_Level1::addHintHands() {
    for (size_t i = 0; i < hintHands.size(); ++i) {
        auto hand = spriteOrBlank("Indication_Hand.png");
        if (i < 6)
            hand->setScale(0.7f * smin);
        else
            hand->setScale(smin);
        hand->setName("hintHand" + std::to_string(i));
        hintHands[i] = hand.get();
        // Above the menu bar's z of 15, so a hint is not covered by the buttons.
        addChild(hand, 16);
        hand->setVisible(false);
    }
}

void Pancake_Level1::addSprites() {
    // The bowl has to come first: the four pouring tools copy their pointers out of bowlLayers,
    // which addBowl fills.
    addBowl();
    addFlourContainer();
    addMilkContainer();
    addSugarBowl();
    addBakingPowderContainer();
    addEggPlate();
    // Parked almost five screen widths to the right (3730 against 768). It comes into view when
    // the finger drags a plate egg, and goes far away again afterwards.
    carriedEgg = addSprite(this, "screen1_egg_plate.png", "carriedEgg", {3730 * sx, 338 * sy}, 7);
    carriedEgg->setScale(smin);
    addMixer();
    // Serves as a target through its bounding box. At z -10 it lies under the backdrop, so its
    // picture is not seen.
    dropArea = addSprite(this, "web_close.png", "dropArea", design(kDropArea.x, kDropArea.y), -10);
    dropArea->setScale(smin);
}

void Pancake_Level1::addBowl() {
    // The bowl is split so that things can stand inside it: back at z 1, mixer at 4, front at 5.
    // The carried tools, at 7, pass in front of all three.
    bowlBack = addSprite(this, "screen1_bowl_back.png", "bowlBack", design(246, 331), 1);
    bowlBack->setScale(smin);
    bowlFront = addSprite(this, "screen1_bowl_frant.png", "bowlFront", design(246, 331), 5);
    bowlFront->setScale(smin);

    struct Layer {
        const char* picture;
        const char* name;
        Vec2 at;
    };
    static constexpr Layer kLayers[5] = {
        {"screen1_bowl_flour.png", "bowlFlour", {193, 178}},
        {"screen1_bowl_milk1.png", "bowlMilkLower", {199, 192}},
        {"screen1_bowl_milk.png", "bowlMilk", {199, 192}},
        {"screen1_bowl_sugar.png", "bowlSugar", {189, 197}},
        {"screen1_bowl_baking_powder.png", "bowlBakingPowder", {189, 186}},
    };
    for (size_t i = 0; i < bowlLayers.size(); ++i) {
        bowlLayers[i] = addSprite(bowlBack, kLayers[i].picture, kLayers[i].name, kLayers[i].at);
        // The ingredients are in place from the start but transparent; StartPour fades the
        // matching one to 255.
        bowlLayers[i]->setOpacity(0);
    }
    for (int i = 1; i <= 2; ++i) {
        // Eggs are numbered 1 and 2 here, in plateEggs and in eggTargets, so pickedEgg indexes all
        // three.
        bowlEggs[i] =
            addSprite(bowlBack, "screen1_egg_plate.png", "bowlEgg" + std::to_string(i), {173, 375});
        bowlEggs[i]->setVisible(false);
    }
    eggTargets[1] = {220, 255};
    eggTargets[2] = {137, 267};

    // Waves3D distorts what hangs under the grid node. Only the batter is put there, so the bowl
    // itself does not ripple.
    auto grid = eng::NodeGrid::create();
    grid->setName("waveGrid");
    waveGrid = grid.get();
    bowlBack->addChild(grid);
    batter = addSprite(waveGrid, kBatterPictures[0], "batter", {193, 194});
    batter->setVisible(false);
}

eng::Node* Pancake_Level1::addPourParticles(eng::Sprite* tool, const char* plist, const char* name,
                                            Vec2 at, float rotation) {
    std::shared_ptr<eng::Node> emitter = eng::ParticleSystemQuad::create(plist);
    // An effect that cannot be loaded becomes a plain node, so StartPour can still show, hide and
    // run the sound calls on it without a null check.
    if (!emitter) emitter = eng::Node::create();
    emitter->setPosition(at);
    emitter->setName(name);
    emitter->setVisible(false);
    // The emitter turns with its tool, so this angle offsets the tilt: flour has 60 - 60 = 0 and
    // sugar 50 - 50 = 0 once tilted, while baking powder keeps 85 - 60 = 25.
    emitter->setRotation(rotation);
    tool->addChild(emitter);
    return emitter.get();
}

void Pancake_Level1::addFlourContainer() {
    PourTool& t = pourTools[0];
    t.container = addSprite(this, "screen1_flour_back.png", "flourContainer", away({1361, 346}), 7);
    t.container->setScale(smin);
    t.heap = addSprite(t.container, "screen1_flour.png", "flourHeap", {94, 175});
    t.particles = addPourParticles(t.container, "pourFlour.plist", "flourPour", {24, 178}, 60);
    addSprite(t.container, "screen1_flour_frant.png", "flourContainerFront", centreOf(t.container));
    t.bowlLayer = bowlLayers[0];
}

void Pancake_Level1::addMilkContainer() {
    PourTool& t = pourTools[1];
    t.container = addSprite(this, "screen1_milk_shadow.png", "milkContainer", away({1361, 346}), 7);
    t.container->setScale(smin);
    t.particles = addPourParticles(t.container, "milk (2).plist", "milkPour", {0, 177}, 60);
    // Milk is the one tool with two layers in the bowl; StartPour fades both and takes the success
    // effect from the upper one.
    t.lowerLayer = bowlLayers[1];
    t.bowlLayer = bowlLayers[2];
}

void Pancake_Level1::addSugarBowl() {
    PourTool& t = pourTools[2];
    t.container = addSprite(this, "screen1_sugar_bowl_back.png", "sugarBowl", away({1170, 642}), 7);
    t.container->setScale(smin);
    t.particles = addPourParticles(t.container, "pourFlour.plist", "sugarPour", {17, 84}, 50);
    t.particles->setScale(0.6f);
    t.heap = addSprite(t.container, "screen1_sugar.png", "sugarHeap", centreOf(t.container));
    sugarBowlFront = addSprite(t.container, "screen1_sugar_bowl_frant.png", "sugarBowlFront",
                               centreOf(t.container), 1);
    t.bowlLayer = bowlLayers[3];
}

void Pancake_Level1::addBakingPowderContainer() {
    PourTool& t = pourTools[3];
    t.container = addSprite(this, "screen1_baking_powder_shadow.png", "bakingPowderContainer",
                            away({1361, 346}), 7);
    t.container->setScale(smin);
    t.particles =
        addPourParticles(t.container, "sw_salt_d1.plist", "bakingPowderPour", {61, 217}, 85);
    t.bowlLayer = bowlLayers[4];
}

void Pancake_Level1::addEggPlate() {
    eggPlate = addSprite(this, "screen1_plate.png", "eggPlate", away({1170, 642}), 7);
    eggPlate->setScale(smin);
    constexpr Vec2 kPlateEggs[3] = {{}, {74, 83}, {182, 77}};
    for (int i = 1; i <= 2; ++i) {
        plateEggs[i] = addSprite(eggPlate, "screen1_egg_plate.png", "plateEgg" + std::to_string(i),
                                 kPlateEggs[i]);
        plateEggs[i]->setScale(0.6f);
    }
}

void Pancake_Level1::addMixer() {
    mixer = addSprite(this, "screen1_mixture.png", "mixer", away({1184, 637}), 4);
    mixer->setScale(smin);
}

// ---- Tools coming in, the hint hand ----

void Pancake_Level1::ToolEntry() {
    // The counter moves here and not when a tool is put back, so a tool dropped short of the bowl
    // is offered again in the same step.
    ++toolStep;
    eggsCracked = 0;
    using namespace eng;
    if (toolStep >= 1 && toolStep <= 5) {
        Sprite* tool = toolStep == 5 ? eggPlate : pourTools[toolStep - 1].container;
        tool->runAction(
            Sequence::create({MoveTo::create(kToolEntrySeconds, design(kToolRest.x, kToolRest.y)),
                              call(&Pancake_Level1::HandIndication)}));
        // The tag is set as the slide begins, not when it ends, so a tool already counts as ready
        // on its way in.
        tool->setTag(kReadyTag);
    } else if (toolStep == 6) {
        dropArea->setPosition(design(kDropArea.x, kDropArea.y));
        eggPlate->runAction(MoveTo::create(0.5f, away(kToolGone)));
        // Waits out the plate's 0.5 s exit, crosses to a point above the bowl and then lowers by
        // 112 design units. The hint follows after 0.5 + 0.7 + 0.7 = 1.9 s.
        mixer->runAction(Sequence::create(
            {DelayTime::create(0.5f), MoveTo::create(0.7f, design(kMixerAbove.x, kMixerAbove.y)),
             MoveTo::create(0.7f, design(kMixerRest.x, kMixerRest.y)),
             call(&Pancake_Level1::HandIndication)}));
        mixer->setTag(kReadyTag);
    }
}

void Pancake_Level1::HandIndication() {
    // The first tool arrives while touches are on, so a pop-up may have opened meanwhile: then
    // its closing hands the touches back, not the tool.
    auto touchesBack = eng::CallFunc::create([this] {
        if (!popUpOpen()) TouchStatus(true);
    });
    runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), touchesBack}));
    // Keeps the index within kHintAt, whose entry 0 is a filler.
    if (toolStep >= 1 && toolStep <= 6)
        ArrowMove(hintHand(), design(kHintAt[toolStep].x, kHintAt[toolStep].y), kHintDegrees,
                  kHintMotion);
}

void Pancake_Level1::ToolTapCommon() {
    playButtonSound();
    hintHand()->setVisible(false);
    // From here moves drag the tool and lifting the finger returns it, until StartPour,
    // StartEggDrop or FinishStirring sets this back to 0.
    toolHeld = 1;
    ArrowMove(hintHand(), design(kBowlHint.x, kBowlHint.y), kHintDegrees, kHintMotion);
}

// ---- Numbered steps ----

void Pancake_Level1::DelayTask(int task) {
    using namespace eng;
    switch (task) {
        case 1:
            // The step picks the container, so this task has to run before ToolEntry moves on to
            // the next step; StartPour queues it in that order.
            if (toolStep == 2) pourTools[1].container->setTexture("screen1_milk_shadow.png");
            if (toolStep == 4)
                pourTools[3].container->setTexture("screen1_baking_powder_shadow.png");
            break;
        case 2:
            bowlEggs[pickedEgg]->setTexture("screen1_egg_ani2.png");
            audio().playEffect("crack_egg.mp3");
            break;
        case 3: {
            ++eggsCracked;
            auto crack = Animation::create();
            crack->addSpriteFrameWithFile("screen1_egg_ani3.png");
            crack->addSpriteFrameWithFile("screen1_egg_ani4.png");
            crack->setDelayPerUnit(0.2f);
            // The first egg leaves the step at 5 and asks for the other egg; the second moves on
            // to the mixer. Either way this waits for the two crack frames, 0.4 s in all.
            auto then = eggsCracked < 2 ? call(&Pancake_Level1::HandIndication)
                                        : call(&Pancake_Level1::ToolEntry);
            bowlEggs[pickedEgg]->runAction(Sequence::create({Animate::create(crack), then}));
            break;
        }
        default:
            break;
    }
}

// ---- Touches ----

void Pancake_Level1::readTouch(const eng::Touch& touch) {
    // Two forms of one touch: touchPoint is tested against nodes placed directly on the layer,
    // platePoint against the plate's eggs, whose boxes are in the plate's own coordinates.
    touchPoint = convertToWorldSpace(touch.getLocation());
    platePoint = eggPlate->convertToNodeSpace(touch.getLocation());
}

void Pancake_Level1::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(*touches.front());
    pickUpPourTool();
    pickUpEgg();
    pickUpMixer();
}

void Pancake_Level1::pickUpPourTool() {
    for (size_t i = 0; i < pourTools.size(); ++i) {
        eng::Sprite* tool = pourTools[i].container;
        // The tag lets through just the tool of the current step: ToolEntry marks it ready and
        // StartPour marks it done.
        if (!tool->getBoundingBox().containsPoint(touchPoint) || tool->getTag() != kReadyTag)
            continue;
        // The finger takes the tool from its slide in (only the first tool can be caught so).
        tool->stopAllActions();
        ToolTapCommon();
        // Milk and baking powder change to a lifted picture, which DelayTask(1) undoes. The sugar
        // bowl changes only its front, which ReturnHeldTool puts back.
        if (i == 1) tool->setTexture("screen1_milk.png");
        if (i == 2) sugarBowlFront->setTexture("screen1_sugar_bowl_frant_1.png");
        if (i == 3) tool->setTexture("screen1_baking_powder.png");
        return;
    }
}

void Pancake_Level1::pickUpEgg() {
    for (int i = 1; i <= 2; ++i) {
        // ToolTapCommon sets toolHeld to 1, so where the boxes of both eggs overlap, the second
        // pass of the loop fails and one touch takes one egg.
        if (plateEggs[i]->getBoundingBox().containsPoint(platePoint) &&
            eggPlate->getTag() == kReadyTag && plateEggs[i]->getTag() != kUsedEggTag &&
            toolHeld == 0) {
            ToolTapCommon();
            pickedEgg = i;
            plateEggs[i]->setVisible(false);
        }
    }
}

void Pancake_Level1::pickUpMixer() {
    // Unlike a pouring tool, the mixer cannot be caught in motion; it must have finished coming in
    // or going back.
    if (mixer->getBoundingBox().containsPoint(touchPoint) && mixer->getTag() == kReadyTag &&
        isIdle(mixer))
        ToolTapCommon();
}

bool Pancake_Level1::meetsDropArea(const eng::Node* node) const {
    // Bounding boxes are relative to the parent, so the node has to be a direct child of the
    // layer, as dropArea is. The tools, carriedEgg and mixer passed here all are.
    return node->getBoundingBox().intersectsRect(dropArea->getBoundingBox());
}

bool Pancake_Level1::insideStirArea(Vec2 p) const {
    // The limits go through design() like the bowl, so they stay around it. At scale 1 the area
    // spans x 137 to 387 and y 400 to 538.
    Vec2 low = design(kStirLeft, kStirBottom), high = design(kStirRight, kStirTop);
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

Pancake_Level1::PourTool* Pancake_Level1::toolInPlay() {
    return toolStep >= 1 && toolStep <= 4 ? &pourTools[toolStep - 1] : nullptr;
}

void Pancake_Level1::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(*touches.front());
    // A started pour or egg drop has already cleared toolHeld, so the same finger moving on no
    // longer disturbs the animation.
    if (toolHeld != 1) return;
    if (PourTool* tool = toolInPlay()) {
        tool->container->setPosition(touchPoint);
        if (meetsDropArea(tool->container) && tool->container->getTag() == kReadyTag)
            StartPour(toolStep - 1);
    } else if (toolStep == 5) {
        carriedEgg->setPosition(touchPoint);
        if (meetsDropArea(carriedEgg)) StartEggDrop();
    } else if (toolStep == 6) {
        // With the finger outside the area the mixer stays at its last point inside, yet stirring
        // goes on as long as its box meets the drop area.
        if (insideStirArea(touchPoint)) mixer->setPosition(touchPoint);
        if (meetsDropArea(mixer) && mixer->getTag() == kReadyTag) StirCheck();
    }
}

void Pancake_Level1::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    readTouch(*touches.front());
    auto& platform = eng::Platform::instance();
    platform.log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    platform.log("temploc loc: X= %f  and  Y=%f", platePoint.x, platePoint.y);
    if (toolHeld == 1) ReturnHeldTool();
}

// ---- The steps' sequences ----

void Pancake_Level1::StartPour(int index) {
    using namespace eng;
    PourTool& t = pourTools[index];
    const PourStep& p = kPours[index];
    // Marked done before anything else, so neither a further move nor a new touch can start this
    // pour twice.
    t.container->setTag(kDoneTag);
    TouchStatus(false);
    toolHeld = 0;
    hintHand()->setVisible(false);

    // The zero-length move snaps the tool from where the finger had it to its pouring point, so
    // the stream falls at the same spot each time.
    std::vector<std::shared_ptr<Action>> steps = {
        MoveTo::create(0, design(p.tilt.x, p.tilt.y)),
        RotateTo::create(kTiltSeconds, p.tiltAngle),
        DelayTime::create(kPourWait),
        RotateTo::create(kStandUpSeconds, 0),
        MoveTo::create(kBackSeconds, design(kToolRest.x, kToolRest.y)),
    };
    if (p.restoresRestPicture) steps.push_back(CallFunc::create([this] { DelayTask(1); }));
    steps.push_back(DelayTime::create(kPauseBeforeLeaving));
    steps.push_back(MoveTo::create(kLeaveSeconds, away(kToolGone)));
    // The chain continues from here: the next tool starts once this one has left. Removing this
    // call would stop the level with touches off.
    steps.push_back(call(&Pancake_Level1::ToolEntry));
    t.container->runAction(Sequence::create(steps));

    int sound = p.soundTask;
    t.particles->runAction(Sequence::create(
        {DelayTime::create(kParticlesAfter), Show::create(),
         CallFunc::create([this, sound] { DelaySound(sound); }), DelayTime::create(kParticlesFor),
         Hide::create(), CallFunc::create([this] { DelaySound(kStopAllSounds); })}));

    // Flour and sugar have a visible heap, which sinks 15 units and shrinks to 0.95 or 0.9 of its
    // size while the bowl's layer fades in.
    if (t.heap)
        t.heap->runAction(
            Sequence::create({DelayTime::create(kLayerAfter),
                              Spawn::create({ScaleTo::create(kLayerFadeSeconds, p.heapShrink),
                                             MoveBy::create(kLayerFadeSeconds, {0, -15})})}));

    auto successOnBowl =
        CallFunc::create([this] { DelayParticle(1, bowlFront, centreOf(bowlFront)); });
    // The success effect hangs on one layer in either branch, so milk with its two layers still
    // celebrates once.
    if (t.lowerLayer) {
        t.lowerLayer->runAction(Sequence::create(
            {DelayTime::create(kLayerAfter), FadeTo::create(kLayerFadeSeconds, 255)}));
        t.bowlLayer->runAction(Sequence::create(
            {DelayTime::create(kLayerAfter), FadeTo::create(kLayerFadeSeconds, 255),
             DelayTime::create(kMilkParticleExtra), successOnBowl}));
    } else {
        t.bowlLayer->runAction(
            Sequence::create({DelayTime::create(kLayerAfter),
                              FadeTo::create(kLayerFadeSeconds, 255), successOnBowl}));
    }
}

void Pancake_Level1::StartEggDrop() {
    using namespace eng;
    toolHeld = 0;
    TouchStatus(false);
    hintHand()->setVisible(false);
    Sprite* egg = bowlEggs[pickedEgg];
    egg->setVisible(true);
    // The tag bars this egg from being picked again; its picture was already hidden at the
    // pick-up.
    plateEggs[pickedEgg]->setTag(kUsedEggTag);
    // The dragged copy leaves the screen in the same call that shows the egg in the bowl, so the
    // two read as one egg.
    carriedEgg->setPosition(5222 * sx, 6950 * sy);
    constexpr Vec2 kRim{49, 293};
    // The coordinates are the bowl's. The egg moves to the rim, hops there once, cracks through
    // task 2, and after reaching its own target opens through task 3, which decides what comes
    // next.
    egg->runAction(Sequence::create(
        {DelayTime::create(0.3f), MoveTo::create(0.7f, kRim), JumpTo::create(1, kRim, 30, 1),
         CallFunc::create([this] { DelayTask(2); }), DelayTime::create(0.2f),
         MoveTo::create(0.5f, eggTargets[pickedEgg]), CallFunc::create([this] { DelayTask(3); })}));
}

void Pancake_Level1::StirCheck() {
    using namespace eng;
    // Moves arrive far more often than the sound should start, so it is replayed after a 1.2 s
    // delay on bowlFront has run out.
    if (isIdle(bowlFront)) {
        DelaySound(3);
        bowlFront->runAction(DelayTime::create(kStirSoundGateSeconds));
    }
    if (isIdle(batter))
        batter->runAction(Sequence::create({FlipX::create(true), DelayTime::create(0.5f),
                                            FlipX::create(false), DelayTime::create(0.5f)}));
    // Kept last: on the final advance FinishStirring stops the sounds and the batter's flips, and
    // anything started after it would carry on.
    if (isIdle(background)) StirAdvance();
}

void Pancake_Level1::StirAdvance() {
    using namespace eng;
    // The backdrop's tag notes whether stirring is under way. ReturnHeldTool resets it, so the
    // mixer gets its working picture again at the first advance after each pick-up.
    if (background->getTag() != kReadyTag) {
        mixer->setTexture("screen1_mixture1.png");
        background->setTag(kReadyTag);
    }
    hintHand()->setVisible(false);
    // The delay keeps running when the mixer is let go, so lifting and touching again does not
    // hurry the batter.
    background->runAction(DelayTime::create(kStirGateSeconds));
    waveGrid->runAction(RepeatForever::create(Waves3D::create(10, {20, 7}, 7, 7)));
    if (stirStep == 0) {
        // The separate ingredients and eggs give way to the single batter sprite, which the later
        // advances only repaint.
        for (Sprite* layer : bowlLayers) layer->setVisible(false);
        bowlEggs[1]->setVisible(false);
        bowlEggs[2]->setVisible(false);
        batter->setVisible(true);
        batter->setTexture(kBatterPictures[0]);
        stirStep = 1;
    } else if (stirStep < kStirAdvancesToFinish) {
        batter->setTexture(kBatterPictures[stirStep]);
        ++stirStep;
    } else {
        FinishStirring();
    }
}

void Pancake_Level1::FinishStirring() {
    using namespace eng;
    batter->setTexture(kBatterPictures[5]);
    mixer->setTexture("screen1_mixture.png");
    // Without the ready tag the mixer can neither be picked up nor stir, and with toolHeld at 0
    // lifting the finger does not pull it back.
    mixer->setTag(kDoneTag);
    TouchStatus(false);
    DelaySound(kStopAllSounds);
    background->setTag(kDoneTag);
    toolHeld = 0;
    // Also ends the wave that StirAdvance started just before calling this.
    waveGrid->stopAllActions();
    batter->stopAllActions();
    mixer->runAction(MoveTo::create(0.5f, away(kMixerGone)));

    // Builds a fresh action for each half, since one action object cannot drive two nodes. The
    // halves are separate nodes, so both need the same delay and path to stay together.
    auto rise = [this] {
        return Spawn::create({ScaleTo::create(1.5f, 1.2f * smin),
                              JumpTo::create(1.5f, {384 * sx, 512 * sy}, 150 * sy, 1)});
    };
    // Without its picture there is no next button, and the sparkle has no place to go.
    auto sparkleOnNextButton = CallFunc::create(
        [this] { DelayParticle(2, nextButton, nextButton ? centreOf(nextButton) : Vec2()); });
    // After 0.5 + 1.5 = 2 s the bowl has landed in the middle of the screen. Touches come back
    // last, once the next button has been asked for.
    bowlBack->runAction(Sequence::create(
        {DelayTime::create(0.5f), rise(),
         CallFunc::create([this] { DelayParticle(1, bowlFront, centreOf(bowlFront)); }),
         CallFunc::create([this] { DelayParticle(4, background, {}); }), sparkleOnNextButton,
         CallFunc::create([this] { TouchStatus(true); })}));
    bowlFront->runAction(Sequence::create({DelayTime::create(0.5f), rise()}));
}

void Pancake_Level1::letGoBeforePopUp() {
    // The pop-up's own click is still heard: only the tool goes back.
    if (toolHeld == 1) ReturnHeldTool(false);
}

void Pancake_Level1::ReturnHeldTool(bool stopSounds) {
    using namespace eng;
    toolHeld = 0;
    // Touches stay off during the way back; HandIndication at the end of each sequence returns
    // them. A new case without that call would leave the screen deaf.
    TouchStatus(false);
    hintHand()->setVisible(false);
    if (stopSounds) DelaySound(kStopAllSounds);
    auto back = [this] { return MoveTo::create(0.5f, design(kToolRest.x, kToolRest.y)); };
    auto task1 = [this] { return CallFunc::create([this] { DelayTask(1); }); };
    auto hint = [this] { return call(&Pancake_Level1::HandIndication); };
    switch (toolStep) {
        case 1:
            pourTools[0].container->runAction(Sequence::create({back(), hint()}));
            break;
        case 2:
            pourTools[1].container->runAction(Sequence::create({back(), task1(), hint()}));
            break;
        case 3:
            sugarBowlFront->setTexture("screen1_sugar_bowl_frant.png");
            pourTools[2].container->runAction(Sequence::create({back(), hint()}));
            break;
        case 4:
            pourTools[3].container->runAction(Sequence::create({back(), task1(), hint()}));
            break;
        case 5:
            // The dragged egg glides to the plate in 0.5 s and then jumps out of view, just as the
            // plate's own egg is shown again.
            carriedEgg->runAction(
                Sequence::create({MoveTo::create(0.5f, design(kEggBack.x, kEggBack.y)),
                                  MoveTo::create(0, away({3830, 4870})), hint()}));
            plateEggs[pickedEgg]->runAction(
                Sequence::create({DelayTime::create(0.5f), Show::create(), hint()}));
            break;
        case 6:
            // Stirring pauses but stirStep is kept, so the batter goes on from its current picture
            // at the next pick-up.
            background->setTag(kDoneTag);
            waveGrid->stopAllActions();
            batter->stopAllActions();
            mixer->setTexture("screen1_mixture.png");
            mixer->runAction(Sequence::create(
                {DelayTime::create(0.5f), MoveTo::create(0.5f, design(kMixerRest.x, kMixerRest.y)),
                 hint()}));
            break;
        default:
            break;
    }
}

// ---- Leaving ----

void Pancake_Level1::onNextLevel() {
    audio().stopAllEffects();
    playButtonSound();
    TouchStatus(false);
    // The button takes no second tap during its 0.4 s bounce, so the loading pop-up is requested
    // once.
    nextButton->setEnabled(false);
    nextButton->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.95f * smin),
                                                 eng::ScaleTo::create(0.2f, smin),
                                                 eng::CallFunc::create([this] { Next_Wait(1); })}));
}

void Pancake_Level1::Next_Wait(int step) {
    // Step 1 is the only one this level uses; other numbers do nothing.
    if (step != 1) return;
    TouchStatus(false);
    PopUps::open(*this, state, PopUps::PopUp::LoadingToStove);
}
