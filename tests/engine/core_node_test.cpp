// The node tree: drawing order, look-ups, removal with clean-up, re-adding, opacity cascade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

using namespace eng;

// Fixed step of 60 frames a second: game time is n/60 s after n ticks, with no wall clock
// involved.
constexpr double kFrame = 1.0 / 60;

// The director is one shared instance, so it is reset on both sides of a test and no scene or
// action leaks into the next one. A scene is already running when a test body starts, so whatever
// is added under scene_ enters at once.
class CoreNode : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->tick(kFrame);
    }
    // Reads the drawing order through sortedChildren(), while other tests here look at the plain
    // child list through getChildren().
    std::vector<std::string> sortedNames(const Node& parent) {
        std::vector<std::string> names;
        for (Node* n : parent.sortedChildren()) names.push_back(n->getName());
        return names;
    }

    std::shared_ptr<Scene> scene_;
};

TEST_F(CoreNode, ChildrenSortByLocalZThenByCreationOrder) {
    struct Child {
        const char* name;
        int z;
    };
    // The ties are the point: b and f share -1, c, e and g share 0, a and d share 3. Within a tie
    // the order of adding decides, which gives b f, c e g, a d.
    const Child children[] = {{"a", 3}, {"b", -1}, {"c", 0}, {"d", 3},
                              {"e", 0}, {"f", -1}, {"g", 0}};
    auto parent = Node::create();
    for (const auto& c : children) parent->addChild(Node::create(), c.z, c.name);
    EXPECT_EQ(sortedNames(*parent), (std::vector<std::string>{"b", "f", "c", "e", "g", "a", "d"}));

    // Taken out and put back, a child comes after the others of its order.
    auto c = parent->getChildByName("c")->sharedFromThis();
    // The shared pointer taken above keeps the node alive here, since the parent held the only
    // other reference. Without it the removal would destroy the node before it could be added
    // again.
    parent->removeChild(c.get());
    parent->addChild(c, 0);
    EXPECT_EQ(sortedNames(*parent), (std::vector<std::string>{"b", "f", "e", "g", "c", "a", "d"}));
    // The z given to addChild wins over the one the child had.
    auto h = Node::create();
    h->setName("h");
    // With -5 the node would sort first. The 4 passed to addChild replaces it and puts the node
    // behind a and d, which have 3.
    h->setLocalZOrder(-5);
    parent->addChild(h, 4);
    EXPECT_EQ(h->getLocalZOrder(), 4);
    EXPECT_EQ(sortedNames(*parent).back(), "h");
}

TEST_F(CoreNode, LookUpByTagAndName) {
    auto parent = Node::create();
    auto first = Node::create(), second = Node::create();
    // Both children get tag 7 on purpose, so that the look-up has to choose between them.
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    auto sprite = Sprite::create();
    // The type of the third argument picks the overload: an int is a tag, as above, and a string
    // is a name. The tag of this child is therefore set separately.
    parent->addChild(sprite, 1, "flourContainer");
    sprite->setTag(305);
    auto grandchild = Node::create();
    sprite->addChild(grandchild, 0, "plateEgg1");

    EXPECT_EQ(parent->getChildByTag(7), first.get()) << "the first child with the tag";
    EXPECT_EQ(parent->getChildByTag(305), sprite.get());
    EXPECT_EQ(parent->getChildByTag<Sprite>(305), sprite.get());
    // The typed look-up checks the class of what it finds: tag 7 belongs to a plain Node, so the
    // answer is null and not a wrongly cast pointer.
    EXPECT_EQ(parent->getChildByTag<Sprite>(7), nullptr) << "not a sprite";
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("flourContainer"), sprite.get());
    EXPECT_EQ(parent->getChildByName("plateEgg1"), nullptr) << "only direct children";
    EXPECT_EQ(parent->findDescendantByName("plateEgg1"), grandchild.get());

    // Takes out one child only, the first with the tag, so the next look-up of 7 finds the second.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second.get());
    // The grandchild leaves the tree along with the sprite. Both objects still exist, held by the
    // local pointers, so the checks below test reachability and not destruction.
    parent->removeChildByName("flourContainer");
    EXPECT_EQ(parent->findDescendantByName("plateEgg1"), nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(parent->getChildren().size(), 1u);
}

// A node with an action, a timer and a touch listener, and a child with the same.
struct Busy {
    // Owning pointers keep both nodes alive after their removal, so that a test can still inspect
    // them.
    std::shared_ptr<Node> node = Node::create(), child = Node::create();
    int timerFires = 0, childTimerFires = 0;
    // The timers capture this, so a Busy must stay where it was built and no frame may run after
    // it is gone while its nodes are on stage.
    explicit Busy(Node& parent) {
        parent.addChild(node);
        node->addChild(child);
        for (auto* n : {node.get(), child.get()}) {
            // A full turn a second is 6 degrees a frame, so an action that wrongly went on would
            // show in the rotation.
            n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
            EventDispatcher::instance().addEventListenerWithSceneGraphPriority(
                EventListenerTouchAllAtOnce::create(), n);
        }
        // Without an interval the callback runs once a frame, so the counters equal the frames
        // spent on stage.
        node->schedule([this](float) { ++timerFires; }, "timer");
        child->schedule([this](float) { ++childTimerFires; }, "timer");
    }
};

TEST_F(CoreNode, RemovalWithCleanUpStopsActionsSchedulesAndListenersOfTheSubtree) {
    Busy busy(*scene_);
    // Taken after Busy was built, so it already includes its two listeners. That is why the count
    // must drop by 2 below.
    size_t listenersBefore = EventDispatcher::instance().listenerCount();
    runFrames(3);
    busy.node->removeFromParent();
    EXPECT_FALSE(busy.node->isRunning());
    EXPECT_FALSE(busy.child->isRunning());
    for (auto* n : {busy.node.get(), busy.child.get()}) {
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        EXPECT_FALSE(n->isScheduled("timer"));
    }
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), listenersBefore - 2);

    // Put back, it runs again but what was stopped stays stopped.
    float rotation = busy.child->getRotation();
    // The rotation was read just before this, so that the five frames to come can be compared with
    // it: a surviving action would add 30 degrees.
    scene_->addChild(busy.node);
    EXPECT_TRUE(busy.child->isRunning());
    runFrames(5);
    EXPECT_EQ(busy.timerFires, 3);
    EXPECT_EQ(busy.childTimerFires, 3);
    EXPECT_EQ(busy.child->getRotation(), rotation);
    // Clean-up ends what was running but does not disable the node: a new action of 0.1 s
    // completes in the 6 frames that follow.
    busy.child->runAction(RotateBy::create(0.1f, 10));
    runFrames(6);
    EXPECT_NEAR(busy.child->getRotation(), rotation + 10, 1e-3);
}

TEST_F(CoreNode, RemovalWithoutCleanUpPausesAndMovingToAnotherParentKeepsEverything) {
    Busy busy(*scene_);
    runFrames(3);
    // Passing false keeps timers and actions but pauses them. The count stays at 3 through five
    // frames off stage and goes on to 5 after two frames back on it.
    busy.node->removeFromParentAndCleanup(false);
    runFrames(5);
    EXPECT_EQ(busy.timerFires, 3) << "ran while off stage";
    EXPECT_EQ(busy.node->getNumberOfRunningActions(), 1);

    auto other = Node::create();
    scene_->addChild(other);
    other->addChild(busy.node);
    runFrames(2);
    EXPECT_EQ(busy.timerFires, 5);
    EXPECT_EQ(busy.childTimerFires, 5);

    // Adding a node that has a parent moves it; nothing of it is stopped.
    auto third = Node::create();
    scene_->addChild(third);
    // The node still belongs to other here. addChild detaches it by itself, and the timer goes
    // from 5 to 6 in the next frame, so the move did not clean up.
    third->addChild(busy.node);
    EXPECT_EQ(busy.node->getParent(), third.get());
    EXPECT_TRUE(other->getChildren().empty());
    runFrames(1);
    EXPECT_EQ(busy.timerFires, 6);
    EXPECT_EQ(busy.node->getNumberOfRunningActions(), 1);
}

TEST_F(CoreNode, EnterAndExitFollowTheRunningTree) {
    struct Watched : Node {
        // Must be set before the node enters or leaves the stage, because both overrides write
        // through it unchecked.
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            // Logged before the base call, and it is the base call that passes the event on to the
            // children. So the parent's line comes before the child's, on exit as well.
            log->push_back(getName() + " enter");
            Node::onEnter();
        }
        void onExit() override {
            log->push_back(getName() + " exit");
            Node::onExit();
        }
    };
    std::vector<std::string> log;
    auto make = [&](const char* name) {
        auto n = std::make_shared<Watched>();
        n->log = &log;
        n->setName(name);
        return n;
    };
    auto parent = make("parent"), child = make("child");
    parent->addChild(child);
    EXPECT_TRUE(log.empty()) << "entered while not in the running scene";
    scene_->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent enter", "child enter"}));
    log.clear();
    scene_->removeChild(parent.get());
    EXPECT_EQ(log, (std::vector<std::string>{"parent exit", "child exit"}));
}

TEST_F(CoreNode, DisplayedOpacityReachesChildrenOnlyThroughParentsThatCascade) {
    struct Case {
        unsigned char root, middle, leaf;
        bool rootCascades, middleCascades;
        float displayed;
    };
    // About 0.502, the displayed share of opacity 128. Three cascading levels of it give about
    // 0.126.
    constexpr float half = 128 / 255.0f;
    const Case cases[] = {
        {255, 255, 255, false, false, 1.0f},
        {0, 0, 255, false, false, 1.0f},  // an invisible hit area's badge is still seen
        {255, 128, 255, false, true, half},
        {128, 128, 128, true, true, half * half * half},
        {128, 128, 128, true, false, half},  // the chain stops at the middle node
        {0, 255, 255, true, true, 0.0f},
        {255, 255, 0, true, true, 0.0f},
    };
    auto root = Node::create(), middle = Node::create(), leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    // The same three nodes serve all rows, so each round sets all five values again and nothing
    // carries over from the row before.
    for (const auto& c : cases) {
        root->setOpacity(c.root);
        middle->setOpacity(c.middle);
        leaf->setOpacity(c.leaf);
        root->setCascadeOpacityEnabled(c.rootCascades);
        middle->setCascadeOpacityEnabled(c.middleCascades);
        EXPECT_NEAR(leaf->getDisplayedOpacity(), c.displayed, 1e-6)
            << int(c.root) << " " << int(c.middle) << " " << int(c.leaf) << " " << c.rootCascades
            << c.middleCascades;
        EXPECT_EQ(leaf->getOpacity(), c.leaf) << "its own opacity is left alone";
    }
}

}  // namespace
