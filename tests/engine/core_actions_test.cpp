// Action timing at 60 fps, exact to the frame, and the end values of the actions.
#include <gtest/gtest.h>

#include "support/RunningScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Animation.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EaseBounceOut.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

using namespace eng;
using ActionPtr = std::shared_ptr<Action>;
using Marker = std::function<ActionPtr()>;

// Angle difference folded into (-180, 180].
float wrapDegrees(float d) {
    // fmod keeps the sign and leaves less than a full turn either way, so one correction is
    // enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// A step that stops every action on n, including the sequence the step itself belongs to. It holds
// a bare pointer, so n must outlive the action.
ActionPtr stop(Node* n) {
    return CallFunc::create([n] { n->stopAllActions(); });
}

// Adds a log of call-back frames to the running scene. Tests set frame_ back to 0 when they want
// the numbers in marks_ to count from a new start.
class CoreActions : public RunningScene {
  protected:
    // An instant step that writes down the frame in which it runs.
    ActionPtr mark() {
        return CallFunc::create([this] { marks_.push_back(frame_); });
    }
    // The case tables hold plain function pointers, whose lambdas can't capture the fixture. They
    // get this factory as an argument, and each call to it makes a new action.
    Marker marker() {
        return [this] { return mark(); };
    }

    // In the order the steps ran; a frame appears once for each step that ran in it.
    std::vector<int> marks_;
};

// One row of the timing table: an action to build, how many frames to run it, and what must have
// happened by then. The frame count mostly goes past the expected end, so that a late or extra
// call-back shows up too.
struct TimingCase {
    const char* name;
    ActionPtr (*make)(const Marker& mark);
    int frames;
    std::vector<int> marks;  // frames in which the call-backs ran
    bool stillRunning;
};

// Seconds times 60 give the frames: the half-second move ends in frame 30, and the call-back runs
// in that same frame, not the next.
const TimingCase kTimingCases[] = {
    {"move then call-back",
     [](const Marker& m) -> ActionPtr {
         return Sequence::create({MoveTo::create(0.5f, {100, 0}), m()});
     },
     40,
     {30},
     false},
    {"half-frame delays carry over",
     [](const Marker& m) -> ActionPtr {
         // The first delay ends in the middle of frame 3 and its unused half frame goes to the
         // second. 2.5 + 2.5 gives frame 5; dropping the remainder would give 6.
         return Sequence::create(
             {DelayTime::create(2.5f / 60), m(), DelayTime::create(2.5f / 60), m()});
     },
     10,
     {3, 5},
     false},
    {"instants at the start and after a one-frame delay",
     [](const Marker& m) -> ActionPtr {
         // The leading instant runs in frame 1. The one-frame delay is used up in that frame as
         // well, so the second mark is also 1 and the third is 2.
         return Sequence::create(
             {m(), DelayTime::create(1.0f / 60), m(), DelayTime::create(1.0f / 60), m()});
     },
     5,
     {1, 1, 2},
     false},
    {"zero-second move",
     [](const Marker& m) -> ActionPtr {
         // A move without duration takes no frame away from the step after it.
         return Sequence::create({MoveTo::create(0, {5, 5}), m()});
     },
     3,
     {1},
     false},
    {"nested sequences",
     [](const Marker& m) -> ActionPtr {
         return Sequence::create({Sequence::create({DelayTime::create(0.25f), m()}),
                                  Sequence::create({DelayTime::create(0.25f), m()})});
     },
     40,
     {15, 30},
     false},
    {"spawn ends with its longest part",
     [](const Marker& m) -> ActionPtr {
         // The parts take 15 and 30 frames, and the step after the spawn waits for the longer.
         return Sequence::create(
             {Spawn::create({MoveTo::create(0.25f, {9, 9}), DelayTime::create(0.5f)}), m()});
     },
     40,
     {30},
     false},
    {"spawn's left-over time carries into the sequence",
     [](const Marker& m) -> ActionPtr {
         // What is left over is measured from the longest part: 2.5 frames leave half a frame, and
         // with the next 2.5 the mark falls in frame 5. Measured from the 1.5-frame part it would
         // come in frame 4.
         return Sequence::create(
             {Spawn::create({DelayTime::create(2.5f / 60), DelayTime::create(1.5f / 60)}),
              DelayTime::create(2.5f / 60), m()});
     },
     10,
     {5},
     false},
    {"spawn of instants",
     [](const Marker& m) -> ActionPtr {
         return Sequence::create({Spawn::create({m(), m()}), m()});
     },
     3,
     {1, 1, 1},
     false},
    {"repeat three times",
     [](const Marker& m) -> ActionPtr {
         return Repeat::create(Sequence::create({DelayTime::create(0.1f), m()}), 3);
     },
     30,
     {6, 12, 18},
     false},
    {"repeat carries between rounds",
     [](const Marker& m) -> ActionPtr {
         // The rounds end after 2.5, 5, 7.5 and 10 frames, each seen in the first whole frame that
         // reaches it: 3, 5, 8, 10.
         return Repeat::create(Sequence::create({DelayTime::create(2.5f / 60), m()}), 4);
     },
     15,
     {3, 5, 8, 10},
     false},
    {"repeat takes n times the inner duration",
     [](const Marker& m) -> ActionPtr {
         // Each round takes 6 frames, so the step after the repeat runs in frame 18.
         return Sequence::create({Repeat::create(MoveBy::create(0.1f, {1, 0}), 3), m()});
     },
     30,
     {18},
     false},
    {"repeat of an instant runs all rounds at once",
     [](const Marker& m) -> ActionPtr { return Repeat::create(m(), 3); },
     3,
     {1, 1, 1},
     false},
    {"repeat forever",
     [](const Marker& m) -> ActionPtr {
         // Frame 60 is both the last one run and the end of the fourth round, and the action must
         // still count as running after it.
         return RepeatForever::create(Sequence::create({DelayTime::create(0.25f), m()}));
     },
     60,
     {15, 30, 45, 60},
     true},
    {"a loop of instants runs once a frame",
     [](const Marker& m) -> ActionPtr {
         // A round of instants uses up no time, so running rounds until the frame is spent would
         // never finish. An endless repeat therefore does one such round a frame, while the
         // counted repeat above does all three in frame 1.
         return RepeatForever::create(Sequence::create({m(), m()}));
     },
     3,
     {1, 1, 2, 2, 3, 3},
     true},
    {"bounce easing keeps the duration",
     [](const Marker& m) -> ActionPtr {
         return Sequence::create({EaseBounceOut::create(MoveTo::create(0.5f, {100, 0})), m()});
     },
     40,
     {30},
     false},
};

TEST_F(CoreActions, StepsLandOnTheirFrame) {
    for (const auto& c : kTimingCases) {
        SCOPED_TRACE(c.name);
        // The endless rows leave their action running, so the fixture is set up again for each
        // row. Without that the counts checked below would include actions of earlier rows.
        SetUp();
        frame_ = 0;
        marks_.clear();
        node_->runAction(c.make(marker()));
        runFrames(c.frames);
        EXPECT_EQ(marks_, c.marks);
        EXPECT_EQ(node_->getNumberOfRunningActions(), c.stillRunning ? 1 : 0);
    }
}

// An instant step together with a check of its effect. prepare must leave the sprite in a state
// where applied is false, or the "too early" check would fail; that is why the row for Show hides
// the sprite first.
struct InstantCase {
    const char* name;
    void (*prepare)(Sprite& s);
    ActionPtr (*make)();
    bool (*applied)(const Sprite& s);
};

const InstantCase kInstantCases[] = {
    {"show", [](Sprite& s) { s.setVisible(false); }, []() -> ActionPtr { return Show::create(); },
     [](const Sprite& s) { return s.isVisible(); }},
    {"hide", [](Sprite&) {}, []() -> ActionPtr { return Hide::create(); },
     [](const Sprite& s) { return !s.isVisible(); }},
    {"zero-second move", [](Sprite&) {},
     []() -> ActionPtr {
         return MoveTo::create(0, {7, 9});
     },
     [](const Sprite& s) { return s.getPosition() == Vec2(7, 9); }},
    {"place", [](Sprite&) {},
     []() -> ActionPtr {
         return Place::create({7, 9});
     },
     [](const Sprite& s) { return s.getPosition() == Vec2(7, 9); }},
    {"flip", [](Sprite&) {}, []() -> ActionPtr { return FlipX::create(true); },
     [](const Sprite& s) { return s.isFlippedX(); }},
};

TEST_F(CoreActions, InstantStepsApplyInTheFrameTheyAreReached) {
    for (const auto& c : kInstantCases) {
        SCOPED_TRACE(c.name);
        auto sprite = Sprite::create();
        scene_->addChild(sprite);
        c.prepare(*sprite);
        // The delay lasts two frames. After the first nothing may have changed; in the second the
        // delay ends and the step applies at once, without waiting for a third.
        sprite->runAction(Sequence::create({DelayTime::create(2.0f / 60), c.make()}));
        runFrames(1);
        EXPECT_FALSE(c.applied(*sprite)) << "too early";
        runFrames(1);
        EXPECT_TRUE(c.applied(*sprite)) << "not in the frame it was reached";
    }
}

TEST_F(CoreActions, MovesScalesAndJumpsLandExactly) {
    // Chosen so that from + (to - from) is not exactly `to` in floats.
    const Vec2 from(2.2f, 2.9f), to(6.6f, 11.8f);
    auto mover = Node::create(), jumper = Node::create(), scaler = Node::create();
    for (auto& n : {mover, jumper}) {
        n->setPosition(from);
        scene_->addChild(n);
    }
    scene_->addChild(scaler);
    scaler->setScale(0.8f, 2.2f);
    // The move and the scaling take 21 frames and the jump takes 30, so the 5 + 25 frames below
    // finish all three, the jump exactly on the last.
    mover->runAction(MoveTo::create(0.35f, to));
    jumper->runAction(JumpTo::create(0.5f, to, 50, 3));
    scaler->runAction(ScaleTo::create(0.35f, 0.1f, 0.1f));

    runFrames(5);  // a sixth of the way: the top of the first hop
    // Three hops in 30 frames make 10 frames a hop, with the top at frame 5. The straight line is
    // then at 2.9 + 8.9 / 6, about 4.38, and the jumper should be 50 above it.
    float lineY = from.y + (to.y - from.y) * (5.0f / 30);
    EXPECT_NEAR(jumper->getPositionY() - lineY, 50, 0.5f);

    runFrames(25);
    for (auto& n : {mover, jumper}) {
        // Compared exactly on purpose: the last step has to set the target itself, since adding up
        // differences can miss it by a rounding error.
        EXPECT_EQ(n->getPositionX(), to.x);
        EXPECT_EQ(n->getPositionY(), to.y);
    }
    EXPECT_EQ(scaler->getScaleX(), 0.1f);
    EXPECT_EQ(scaler->getScaleY(), 0.1f);
    for (auto& n : {mover, jumper, scaler}) EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(CoreActions, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, midway;
    };
    // Midway is half of the shorter turn. From 350 to 10 that is +20, passing 0; from 0 to 270 it
    // is -90, passing -45, which is 315. 765 is the same direction as 45, so the way to 90 is +45
    // and its middle 67.5.
    const Case cases[] = {
        {350, 10, 0}, {10, 350, 0}, {0, 270, 315}, {765, 90, 67.5f}, {-170, 170, 180}, {30, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        node_->setRotation(c.from);
        node_->runAction(RotateTo::create(0.5f, c.to));
        runFrames(15);
        // The node may hold the same direction as another number, such as 360 for 0, so the folded
        // difference is compared and not the value.
        EXPECT_NEAR(wrapDegrees(node_->getRotation() - c.midway), 0, 1e-3);
        runFrames(15);
        EXPECT_NEAR(wrapDegrees(node_->getRotation() - c.to), 0, 1e-3);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    }
}

TEST_F(CoreActions, RotateByAndFadesReachTheirEndValue) {
    node_->runAction(RotateBy::create(0.5f, 725));
    runFrames(30);
    // A relative turn is not folded: two full turns and 5 degrees stay 725.
    EXPECT_EQ(node_->getRotation(), 725);

    struct Case {
        unsigned char from;
        ActionPtr action;
        unsigned char end;
    };
    const Case cases[] = {
        {255, FadeTo::create(0.2f, 0), 0},   {0, FadeTo::create(0.2f, 255), 255},
        {200, FadeTo::create(0.2f, 37), 37}, {0, FadeIn::create(0.2f), 255},
        {90, FadeOut::create(0.2f), 0},
    };
    // Each fade takes 12 frames. Halfway, after 6, the end value must not have been reached yet;
    // after 12 it must match exactly.
    for (const auto& c : cases) {
        node_->setOpacity(c.from);
        node_->runAction(c.action);
        runFrames(6);
        EXPECT_NE(node_->getOpacity(), c.end) << "finished early";
        runFrames(6);
        EXPECT_EQ(node_->getOpacity(), c.end);
    }
}

// bounce is a static function of the time fraction, so this test needs no scene. Here 1 is the
// ground, and the curve falls below it between landings, which is why it can't be expected to rise
// all the way.
TEST(CoreEaseBounceOut, StartsAtZeroLandsOnOneAndNeverOvershoots) {
    EXPECT_EQ(EaseBounceOut::bounce(0), 0);
    EXPECT_EQ(EaseBounceOut::bounce(1), 1);
    // The landings between the hops touch the ground.
    for (float t : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(EaseBounceOut::bounce(t), 1, 1e-5);
    float previous = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f, b = EaseBounceOut::bounce(t);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 1);
        // From the top of the last small hop it only closes in on the end value.
        if (t >= 2.625f / 2.75f) {
            // The last dip is over at about t = 0.955. From there on each sample may fall below
            // the one before by no more than float rounding.
            EXPECT_GE(b, previous - 1e-6) << "t=" << t;
        }
        previous = b;
    }
}

TEST_F(CoreActions, AnimateShowsEachFrameForItsTime) {
    // The original is 1 wide and the pictures 2, 3 and 4, so the content size also tells which one
    // is shown.
    auto original = Texture::createEmpty(1, 1);
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(Texture::createEmpty(2 + i, 2));

    struct Case {
        const char* name;
        unsigned loops;
        bool restore;
        std::vector<std::pair<int, int>> shownAt;  // (frame, picture index; -1 the original)
    };
    // At 0.1 s a picture lasts 6 frames: the second appears in frame 6, the third in frame 12, and
    // the round ends in frame 18. Then the last picture stays, the next loop shows the first one
    // again, or the original comes back. Two loops end in frame 36.
    const Case cases[] = {
        {"once", 1, false, {{1, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 2}, {30, 2}}},
        {"twice", 2, false, {{17, 2}, {18, 0}, {24, 1}, {35, 2}, {36, 2}, {40, 2}}},
        {"restoring the original", 1, true, {{12, 2}, {17, 2}, {18, -1}, {30, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = Sprite::createWithTexture(original);
        scene_->addChild(sprite);
        auto animation = Animation::create();
        for (auto& f : frames) animation->addFrame(f);
        animation->setDelayPerUnit(0.1f);
        animation->setLoops(c.loops);
        animation->setRestoreOriginalFrame(c.restore);
        sprite->runAction(Animate::create(animation));
        frame_ = 0;
        for (auto [at, index] : c.shownAt) {
            // runFrames moves frame_ on, so only the difference is still to run. This needs the
            // frames in shownAt in rising order.
            runFrames(at - frame_);
            // Textures are matched by pointer. One that is not among the pictures counts as -1,
            // the index the table uses for the original.
            auto shown = std::find(frames.begin(), frames.end(), sprite->getTexture());
            int shownIndex = shown == frames.end() ? -1 : int(shown - frames.begin());
            EXPECT_EQ(shownIndex, index) << "frame " << at;
            auto expected = index < 0 ? original : frames[index];
            EXPECT_EQ(sprite->getContentSize(), expected->getContentSize()) << "frame " << at;
        }
        sprite->removeFromParent();
    }
}

TEST_F(CoreActions, StopAndCountByTag) {
    auto move = MoveBy::create(1, {60, 0});
    auto turn = RotateBy::create(1, 90);
    auto grow = ScaleTo::create(1, 2);
    move->setTag(7);
    turn->setTag(7);
    grow->setTag(8);
    // The three pointers have different types, so the element type of the list has to be spelled
    // out.
    for (auto a : std::initializer_list<ActionPtr>{move, turn, grow}) node_->runAction(a);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3);
    EXPECT_EQ(node_->getNumberOfRunningActionsByTag(7), 2);

    node_->stopActionByTag(7);  // the first one started with the tag
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2);
    EXPECT_EQ(node_->getNumberOfRunningActionsByTag(7), 1);
    // Half of the one-second turn by 90 gives 45, which shows that the other action with tag 7 was
    // left running.
    runFrames(30);
    EXPECT_EQ(node_->getPositionX(), 0) << "a stopped action moved its node";
    EXPECT_NEAR(node_->getRotation(), 45, 1e-3);

    // Picks the action by identity and not by tag.
    node_->stopAction(turn.get());
    EXPECT_EQ(node_->getNumberOfRunningActionsByTag(7), 0);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    // The scaling was stopped halfway, so whatever value it had reached is kept to compare with.
    float scale = node_->getScale();
    runFrames(10);
    EXPECT_EQ(node_->getScale(), scale);
    EXPECT_NEAR(node_->getRotation(), 45, 1e-3);

    // A finished action no longer counts.
    node_->runAction(DelayTime::create(0.1f));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
    // 0.1 s is 6 frames, and the action has to be gone in the very frame in which it ends.
    runFrames(6);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);

    // An action stopped part-way runs again from its start.
    auto blink = Sequence::create({DelayTime::create(0.1f), mark()});
    node_->runAction(blink);
    // Half of the delay has passed here. Started again, the same object must take its full 6
    // frames; had it kept its progress, the mark would come in frame 3.
    runFrames(3);
    node_->stopAllActions();
    frame_ = 0;
    node_->runAction(blink);
    runFrames(10);
    EXPECT_EQ(marks_, std::vector<int>{6});
}

TEST_F(CoreActions, CallBackThatStopsItsNodesActionsEndsTheSequenceAtOnce) {
    struct Case {
        const char* name;
        ActionPtr (*make)(Node* n, const Marker& m);
    };
    // In each case a mark comes after the stopping step, and none may run, even when it is due in
    // the same frame. The cases differ in what encloses the sequence, since the stop has to reach
    // through every level.
    const Case cases[] = {
        {"sequence",
         [](Node* n, const Marker& m) -> ActionPtr {
             return Sequence::create({stop(n), m()});
         }},
        {"sequence inside repeat forever",
         [](Node* n, const Marker& m) -> ActionPtr {
             return RepeatForever::create(
                 Sequence::create({DelayTime::create(0.1f), stop(n), m()}));
         }},
        {"sequence inside repeat",
         [](Node* n, const Marker& m) -> ActionPtr {
             return Repeat::create(Sequence::create({stop(n), m()}), 3);
         }},
        {"sequence inside a spawn",
         [](Node* n, const Marker& m) -> ActionPtr {
             // Both parts reach their last steps in frame 6. The first part stops the node's
             // actions, so the mark of its sibling must not run either.
             return Spawn::create({Sequence::create({DelayTime::create(0.1f), stop(n), m()}),
                                   Sequence::create({DelayTime::create(0.1f), m()})});
         }},
        {"sequence inside a sequence",
         [](Node* n, const Marker& m) -> ActionPtr {
             // Ending the inner sequence must not look like finishing it, or the outer one would
             // go on to its own mark.
             return Sequence::create({Sequence::create({stop(n), m()}), m()});
         }},
        {"stop by its own tag",
         [](Node* n, const Marker& m) -> ActionPtr {
             // The tag is on the whole sequence, so the call-back stops the action it is being run
             // from.
             auto s = Sequence::create(
                 {DelayTime::create(0.1f), CallFunc::create([n] { n->stopActionByTag(5); }), m()});
             s->setTag(5);
             return s;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        marks_.clear();
        node_->runAction(c.make(node_.get(), marker()));
        runFrames(20);
        EXPECT_TRUE(marks_.empty()) << "a step ran after its sequence was stopped";
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    }

    // The call-back may start something new on the node: that keeps running.
    Node* n = node_.get();
    n->setPosition(0, 0);
    // The move is added while the old sequence is still being stepped. Stopping the old one must
    // not take the new one with it: the mark stays unrun, and the move arrives after 6 of the 10
    // frames.
    n->runAction(Sequence::create({CallFunc::create([n] {
                                       n->stopAllActions();
                                       n->runAction(MoveTo::create(0.1f, {10, 0}));
                                   }),
                                   mark()}));
    runFrames(10);
    EXPECT_TRUE(marks_.empty());
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
}

TEST_F(CoreActions, FinishingJumpsEveryActionToItsEndWithItsCallBacks) {
    Node* n = node_.get();
    n->runAction(Sequence::create({MoveTo::create(0.5f, {30, 0}), mark(), Hide::create(),
                                   DelayTime::create(2), ScaleTo::create(0.5f, 3), mark()}));
    n->runAction(Repeat::create(Sequence::create({RotateBy::create(0.1f, 10), mark()}), 3));
    auto spin = n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    runFrames(6);
    n->finishAllActions();
    // The repeat ends its first round in frame 6 by itself, which gives one mark. Finishing adds
    // its two other rounds and the two marks of the sequence, all while frame_ is still 6.
    EXPECT_EQ(marks_, (std::vector<int>{6, 6, 6, 6, 6})) << "each call-back once, at once";
    EXPECT_EQ(n->getPosition(), Vec2(30, 0));
    EXPECT_FALSE(n->isVisible());
    EXPECT_FLOAT_EQ(n->getScale(), 3);
    // The endless spin is still there, one step on, and nothing else is.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    n->stopAction(spin);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);

    // A call-back that stops the node's later actions: those are dropped, not finished.
    n->setPosition(0, 0);
    // Started before the move, so its stop is reached first. The move has not taken a step yet,
    // and the position must still be 0 afterwards.
    n->runAction(Sequence::create({DelayTime::create(1), stop(n)}));
    n->runAction(MoveTo::create(1, {50, 0}));
    n->finishAllActions();
    // Long enough for the one-second move to show if it had only been put off.
    runFrames(60);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(CoreActions, ActionsOfANodeOutsideTheRunningSceneWait) {
    auto loose = Node::create();
    // Starting an action on a node without a parent is accepted and counted, but no time passes
    // for it: 60 frames would be twice what the move needs.
    loose->runAction(Sequence::create({MoveTo::create(0.5f, {30, 0}), mark()}));
    runFrames(60);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1);

    scene_->addChild(loose);
    runFrames(15);
    EXPECT_NEAR(loose->getPositionX(), 15, 1e-3);
    // Taken out without clean-up it pauses where it is, and goes on when it is back.
    loose->removeFromParentAndCleanup(false);
    runFrames(30);
    EXPECT_NEAR(loose->getPositionX(), 15, 1e-3);
    scene_->addChild(loose);
    // Half of the move is done, so 15 more frames complete it. Had the time outside the scene
    // counted, or the move begun again, the mark would not fall in frame 15.
    frame_ = 0;
    runFrames(15);
    EXPECT_EQ(loose->getPosition(), Vec2(30, 0));
    EXPECT_EQ(marks_, std::vector<int>{15});
}

TEST_F(CoreActions, ActionStartedByATimerCountsFromTheTimersMoment) {
    // A timer at 0.5 s starts: an instant step, half a second, another instant step.
    node_->scheduleOnce(
        [this](float) {
            // The timer fires in frame 30 and the first mark runs in that frame. The delay adds 30
            // frames from there, giving 60; starting only in the next frame would give 61.
            node_->runAction(Sequence::create({mark(), DelayTime::create(0.5f), mark()}));
        },
        0.5f, "go");
    runFrames(70);
    EXPECT_EQ(marks_, (std::vector<int>{30, 60}));

    // Started by a call-back action, the waiting counts from the call-back's frame as well.
    frame_ = 0;
    marks_.clear();
    node_->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] {
                              // This runs while the node's actions are being stepped. The new
                              // sequence must neither lose a frame nor gain one: 30 + 30 gives 60.
                              node_->runAction(Sequence::create({DelayTime::create(0.5f), mark()}));
                          })}));
    runFrames(70);
    EXPECT_EQ(marks_, std::vector<int>{60});
}

TEST_F(CoreActions, RemoveSelfCleansUpTheNodeAndItsChildren) {
    int childTicks = 0, nodeTimer = 0;
    auto child = Node::create();
    node_->addChild(child);
    child->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0f / 60), CallFunc::create([&] { ++childTicks; })})));
    node_->schedule([&](float) { ++nodeTimer; }, "timer");
    node_->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), mark()}));
    // The test drops its own references, so the scene should be the last owner of the node. The
    // weak pointer can then show that removal really destroyed it.
    std::weak_ptr<Node> watch = node_;
    child.reset();
    node_.reset();

    runFrames(6);
    EXPECT_TRUE(watch.expired()) << "the scene still holds the removed node";
    EXPECT_TRUE(scene_->getChildren().empty());
    int ticksAtRemoval = childTicks, timerAtRemoval = nodeTimer;
    // The child ticks once a frame. Whether it still gets its turn in frame 6, when its parent is
    // removed, is left open, so 5 is enough.
    EXPECT_GE(ticksAtRemoval, 5);
    // Thirty more frames would expose an action or a timer that outlived its node.
    runFrames(30);
    EXPECT_TRUE(marks_.empty()) << "the sequence went on after removing its node";
    EXPECT_EQ(childTicks, ticksAtRemoval);
    EXPECT_EQ(nodeTimer, timerAtRemoval);
}

}  // namespace
