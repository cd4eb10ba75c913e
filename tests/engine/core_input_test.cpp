// Touch and key dispatch through the director's input queue: order, claiming and swallowing,
// disabled and removed listeners, and input during a scene transition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"

namespace {

using namespace eng;

// Input is queued on the director and handed out during its next tick, so the helpers below queue
// one event and run one frame of this length. Listeners made by watch and control write what they
// hear into a shared log, and most tests compare that log with the exact expected order. Each test
// starts with a fresh running scene, and nodes are hung under it at chosen depths, because a
// listener's turn follows from where its node is drawn. Table tests call SetUp again for each row
// and clear the log themselves.
constexpr double kFrame = 1.0 / 60;

class CoreInput : public ::testing::Test {
  protected:
    // Replaces scene_ as well, so nodes from an earlier table row are no longer under the running
    // scene. The log is left alone.
    void SetUp() override {
        Director::getInstance()->reset();
        scene_ = Scene::create();
        scene_->setName("scene");
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->tick(kFrame);
    }
    // Each phase gets a frame of its own, so handlers have finished with one phase before the next
    // is queued.
    void touch(TouchPhase phase, Vec2 at = {100, 100}) {
        Director::getInstance()->queueTouch(phase, 1, at);
        runFrames(1);
    }
    void tap() {
        touch(TouchPhase::Began);
        touch(TouchPhase::Moved, {110, 100});
        touch(TouchPhase::Ended, {110, 100});
    }

    // An all-at-once listener on `node` that logs "<name> <phase>".
    std::shared_ptr<EventListenerTouchAllAtOnce> watch(Node* node, const std::string& name) {
        // The name is copied into the callbacks, so they do not depend on the caller's string.
        // Callers may drop the returned pointer, as the dispatcher keeps the listener registered;
        // it is returned for tests that switch the listener off.
        auto l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, name](const std::vector<Touch*>&) {
            log_.push_back(name + " began");
        };
        l->onTouchesMoved = [this, name](const std::vector<Touch*>&) {
            log_.push_back(name + " moved");
        };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&) {
            log_.push_back(name + " ended");
        };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // A one-by-one listener (a control) that claims touches when `claims` is set.
    std::shared_ptr<EventListenerTouchOneByOne> control(Node* node, const std::string& name,
                                                        bool claims, bool swallows) {
        auto l = EventListenerTouchOneByOne::create();
        l->swallowTouches = swallows;
        // The return value decides the rest of the touch: a control that returns false gets
        // neither the moved nor the ended phase of it.
        l->onTouchBegan = [this, name, claims](Touch*) {
            log_.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*) { log_.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*) { log_.push_back(name + " ended"); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The returned pointer keeps the node alive after it is removed from its parent, so tests can
    // tell removal from destruction.
    std::shared_ptr<Node> child(Node& parent, const std::string& name, int z) {
        auto n = Node::create();
        parent.addChild(n, z, name);
        return n;
    }
    using Log = std::vector<std::string>;

    std::shared_ptr<Scene> scene_;
    Log log_;
};

TEST_F(CoreInput, TopmostNodeHearsATouchFirst) {
    // Drawn in this order: scene, a2 (z -1 under a), a, a1, c, b (z 1).
    auto a = child(*scene_, "a", 0);
    auto b = child(*scene_, "b", 1);
    auto c = child(*scene_, "c", 0);
    auto a1 = child(*a, "a1", 0);
    auto a2 = child(*a, "a2", -1);
    // Listeners are added in an order unrelated to the tree.
    for (Node* n :
         {a1.get(), static_cast<Node*>(scene_.get()), c.get(), a2.get(), b.get(), a.get()})
        watch(n, n->getName());
    touch(TouchPhase::Began);
    // The exact reverse of the drawing order. A child with z below 0 is drawn before its parent,
    // so a2 comes after a here, while a1 comes before it.
    EXPECT_EQ(log_, (Log{"b began", "c began", "a1 began", "a began", "a2 began", "scene began"}));

    // Raising a node's z brings its listener forward.
    log_.clear();
    // z sorts only among the children of one parent. With 5, a2 passes a1 and a but still comes
    // after c and b, because the whole of a is drawn before them.
    a2->setLocalZOrder(5);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (Log{"b ended", "c ended", "a2 ended", "a1 ended", "a ended", "scene ended"}));
}

TEST_F(CoreInput, AllAtOnceListenersEachGetEveryPhase) {
    auto top = child(*scene_, "top", 1);
    watch(top.get(), "top");
    watch(scene_.get(), "scene");
    tap();
    // Nothing is swallowed between all-at-once listeners: both hear a phase, the upper one first,
    // before the next phase begins.
    EXPECT_EQ(log_, (Log{"top began", "scene began", "top moved", "scene moved", "top ended",
                         "scene ended"}));
}

TEST_F(CoreInput, DisabledListenerIsSkippedUntilEnabledAgain) {
    auto top = child(*scene_, "top", 1);
    auto topListener = watch(top.get(), "top");
    auto sceneControl = control(scene_.get(), "control", true, false);
    watch(scene_.get(), "scene");
    // One listener of each kind is switched off, as they are dispatched differently.
    topListener->setEnabled(false);
    sceneControl->setEnabled(false);
    tap();
    EXPECT_EQ(log_, (Log{"scene began", "scene moved", "scene ended"}));

    log_.clear();
    // Only this one is switched on again; the control stays off and so is missing from the second
    // log as well.
    topListener->setEnabled(true);
    touch(TouchPhase::Began);
    EXPECT_EQ(log_, (Log{"top began", "scene began"}));
}

TEST_F(CoreInput, ControlsClaimAndSwallow) {
    struct Case {
        const char* name;
        bool claims, swallows;
        Log heard;
    };
    // The lower control always declines, so its "began" shows only whether the touch got past the
    // button. A claim that swallows stops both the lower control and the layer. Swallowing without
    // a claim has no effect, as the third row shows: everyone below still hears the beginning, and
    // the layer hears the whole touch.
    const Case cases[] = {
        {"claims and swallows", true, true, {"button began", "button moved", "button ended"}},
        {"claims without swallowing",
         true,
         false,
         {"button began", "lower began", "layer began", "button moved", "layer moved",
          "button ended", "layer ended"}},
        {"declines",
         false,
         true,
         {"button began", "lower began", "layer began", "layer moved", "layer ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        log_.clear();
        // The all-at-once listener sits on top, yet controls hear the touch first.
        auto lowerNode = child(*scene_, "lower", 0);
        auto buttonNode = child(*scene_, "button", 1);
        auto layerNode = child(*scene_, "layer", 2);
        control(lowerNode.get(), "lower", false, false);
        control(buttonNode.get(), "button", c.claims, c.swallows);
        watch(layerNode.get(), "layer");
        tap();
        EXPECT_EQ(log_, c.heard);
    }
}

TEST_F(CoreInput, ListenerGoesWithItsNode) {
    auto gone = child(*scene_, "gone", 1);
    auto button = child(*scene_, "button", 2);
    watch(gone.get(), "gone");
    // The button claims without swallowing, so the two watchers hear the same touch and their
    // "ended" proves that it was still delivered.
    control(button.get(), "button", true, false);
    watch(scene_.get(), "scene");

    // A control removed between the beginning and the end of its touch hears no more of it.
    touch(TouchPhase::Began);
    // The local pointer still holds the button, so it is leaving the tree, not being destroyed,
    // that silences its listener.
    button->removeFromParent();
    log_.clear();
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (Log{"gone ended", "scene ended"}));

    // A handler that removes a node further down the order: that node hears nothing more.
    auto remover = child(*scene_, "remover", 5);
    auto l = EventListenerTouchAllAtOnce::create();
    // With z 5 the remover hears the touch before the node it removes at z 1. That node must miss
    // even the phase being delivered at that moment, so the log holds only the scene's three
    // lines.
    l->onTouchesBegan = [&](const std::vector<Touch*>&) { gone->removeFromParent(); };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, remover.get());
    log_.clear();
    tap();
    EXPECT_EQ(log_, (Log{"scene began", "scene moved", "scene ended"}));

    // Never put on stage: nothing.
    auto loose = Node::create();
    // The listener is registered like any other, but its node has no running scene above it.
    watch(loose.get(), "loose");
    log_.clear();
    touch(TouchPhase::Began);
    EXPECT_EQ(log_, (Log{"scene began"}));
}

TEST_F(CoreInput, ControlRemovedDuringATouchHearsNoMoreOfIt) {
    // Controls keep their own listener alive (a button holds it), so only the dispatcher's
    // bookkeeping can tell that it is gone. Two controls claim the same touch without
    // swallowing; the upper one removes the lower one at the named phase.
    struct Case {
        const char* name;
        TouchPhase removeAt;
        Log heard;
    };
    // The upper control logs first and then removes the lower one, so the lower one already misses
    // the phase in which it is removed. In the second row it has claimed the touch and logged its
    // beginning, yet hears neither the move nor the end.
    const Case cases[] = {
        {"removed while the touch begins",
         TouchPhase::Began,
         {"upper began", "upper moved", "upper ended"}},
        {"removed while the touch moves",
         TouchPhase::Moved,
         {"upper began", "lower began", "upper moved", "upper ended"}},
        {"removed while the touch ends",
         TouchPhase::Ended,
         {"upper began", "lower began", "upper moved", "lower moved", "upper ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        log_.clear();
        auto lowerNode = child(*scene_, "lower", 0);
        auto upperNode = child(*scene_, "upper", 1);
        auto lowerListener = control(lowerNode.get(), "lower", true, false);
        auto upper = EventListenerTouchOneByOne::create();
        // The phase is copied, while the node is reached by reference. The handlers in turn refer
        // to this lambda, so they may run only within this row, which is the case as tap
        // dispatches before it returns.
        auto removeLower = [&, phase = c.removeAt](TouchPhase now) {
            if (now == phase && lowerNode->getParent()) lowerNode->removeFromParent();
        };
        upper->onTouchBegan = [&](Touch*) {
            log_.push_back("upper began");
            removeLower(TouchPhase::Began);
            return true;
        };
        upper->onTouchMoved = [&](Touch*) {
            log_.push_back("upper moved");
            removeLower(TouchPhase::Moved);
        };
        upper->onTouchEnded = [&](Touch*) {
            log_.push_back("upper ended");
            removeLower(TouchPhase::Ended);
        };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(upper, upperNode.get());
        tap();
        EXPECT_EQ(log_, c.heard);
        // Confirms that the removal took place in the named phase, so the shorter log cannot come
        // from a removal that was never made.
        EXPECT_EQ(lowerNode->getParent(), nullptr);
    }
}

TEST_F(CoreInput, KeysReachKeyListeners) {
    std::vector<std::pair<std::string, KeyCode>> heard;
    // The callbacks refer to the local list but copy the name. Putting the key code beside the
    // name lets one comparison check order, direction and key together.
    auto keys = [&](Node* n, const std::string& name) {
        auto l = EventListenerKeyboard::create();
        l->onKeyPressed = [&heard, name](KeyCode k) { heard.push_back({name + " pressed", k}); };
        l->onKeyReleased = [&heard, name](KeyCode k) { heard.push_back({name + " released", k}); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
        return l;
    };
    auto layer = child(*scene_, "layer", 1);
    auto layerKeys = keys(layer.get(), "layer");
    keys(scene_.get(), "scene");
    watch(scene_.get(), "touches");
    // The first argument is true for a press and false for a release. Both listeners hear the key,
    // the layer before the scene, since a key is not used up by the first to hear it.
    Director::getInstance()->queueKey(false, KeyCode::Back);
    runFrames(1);
    using Heard = std::vector<std::pair<std::string, KeyCode>>;
    EXPECT_EQ(heard, (Heard{{"layer released", KeyCode::Back}, {"scene released", KeyCode::Back}}));
    EXPECT_TRUE(log_.empty()) << "a key reached a touch listener";

    heard.clear();
    layerKeys->setEnabled(false);
    Director::getInstance()->queueKey(true, KeyCode::Escape);
    runFrames(1);
    EXPECT_EQ(heard, (Heard{{"scene pressed", KeyCode::Escape}}));
}

TEST_F(CoreInput, InputDuringATransitionIsDropped) {
    auto next = Scene::create();
    watch(scene_.get(), "old");
    // Registered before the next scene has been on stage; the listener must keep quiet until then
    // and work afterwards.
    watch(next.get(), "new");
    int keys = 0;
    for (Node* n : {static_cast<Node*>(scene_.get()), static_cast<Node*>(next.get())}) {
        auto l = EventListenerKeyboard::create();
        l->onKeyReleased = [&](KeyCode) { ++keys; };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
    }
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    // The transition takes over at the end of this frame, and only then does input start to be
    // dropped.
    runFrames(1);
    ASSERT_TRUE(Director::getInstance()->isInTransition());

    tap();
    Director::getInstance()->queueKey(false, KeyCode::Back);
    touch(TouchPhase::Began);  // begins during the transition, ends after it
    // The tap used three frames and the touch one, so with these 30 the half-second transition is
    // certainly over.
    runFrames(30);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    // The new scene is fully running now, but the beginning of this touch was dropped, so its end
    // must be dropped too. Otherwise a listener would hear an end without a beginning.
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, Log{});
    EXPECT_EQ(keys, 0);

    // Afterwards the new scene hears everything.
    tap();
    Director::getInstance()->queueKey(false, KeyCode::Back);
    runFrames(1);
    EXPECT_EQ(log_, (Log{"new began", "new moved", "new ended"}));
    // Just 1, although both scenes registered a key listener: the old scene's went away with it.
    EXPECT_EQ(keys, 1);
}

TEST_F(CoreInput, TouchBegunBeforeASceneChangeDoesNotEndInTheNextScene) {
    auto next = Scene::create();
    watch(scene_.get(), "old");
    watch(next.get(), "new");
    touch(TouchPhase::Began);
    Director::getInstance()->replaceScene(next);
    // Completes the swap while the touch is still down.
    runFrames(1);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next.get());
    // The old listener has left the stage and the new one did not hear the touch begin, so neither
    // gets the rest of it and the log stays at one line.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (Log{"old began"}));
}

}  // namespace
