// One engine per run: the latest engine made answers for the engine's classes, a node reaches
// the engine of its scene, and what a run made goes with its engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"

namespace {

using namespace eng;

constexpr double kFrame = 1.0 / 60;

TEST(EngineContext, TheLatestEngineAnswersUntilItEndsThenTheOneBeforeIt) {
    // Taken before the test makes an engine of its own, so the last check can show that this same
    // one is current again once both inner engines are gone.
    Engine& outside = Engine::current();
    {
        Engine run;
        EXPECT_EQ(&Engine::current(), &run);
        EXPECT_EQ(Director::getInstance(), &run.director());
        EXPECT_EQ(&Scheduler::instance(), &run.scheduler());
        EXPECT_EQ(&ActionManager::instance(), &run.actions());
        EXPECT_EQ(&EventDispatcher::instance(), &run.events());
        EXPECT_EQ(&TextureCache::instance(), &run.textures());
        EXPECT_EQ(&FileUtils::instance(), &run.files());
        EXPECT_EQ(&Store::instance(), &run.store());
        EXPECT_EQ(&AudioEngine::instance(), &run.audio());
        {
            // With two engines nested in the test, ending the inner one must hand back to `run`,
            // not straight to `outside`.
            Engine next;
            EXPECT_EQ(&Engine::current(), &next);
        }
        EXPECT_EQ(&Engine::current(), &run);
    }
    EXPECT_EQ(&Engine::current(), &outside);
}

TEST(EngineContext, ARunsScenesSchedulesAndPicturesGoWithItsEngine) {
    // Weak pointers watch the scene and the picture without keeping them alive, and both outlive
    // the block so they can be asked after the engine has ended.
    std::weak_ptr<Scene> scene;
    std::weak_ptr<Texture> picture;
    int ticks = 0;
    {
        Engine run;
        auto s = Scene::create();
        run.director().runWithScene(s);
        s->schedule([&ticks](float) { ++ticks; }, "tick");
        auto node = Node::create();
        s->addChild(node);
        // The move lasts 10 seconds, so after one tick of 1/60 s it is still running and the count
        // below is 1.
        node->runAction(MoveBy::create(10, {100, 0}));
        auto texture = Texture::createSolid({200, 120, 40, 255});
        run.textures().addTexture("dish", texture);
        // `s`, `node` and `texture` are declared after `run`, so they are released before it is
        // destroyed. Whatever still holds the scene or picture then is the engine itself, and its
        // end must let go of both.
        scene = s;
        picture = texture;
        run.director().tick(kFrame);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(run.actions().numberOfRunningActions(node.get()), 1);
    }
    EXPECT_TRUE(scene.expired());
    EXPECT_TRUE(picture.expired());
    // Nothing of it runs on in the engine outside it.
    Director::getInstance()->tick(kFrame);
    // Still 1: had the schedule moved to the outer engine, that tick would have made it 2.
    EXPECT_EQ(ticks, 1);
}

TEST(EngineContext, ANodeActsInTheEngineOfItsSceneWhateverEngineIsCurrent) {
    Engine first;
    auto scene = Scene::create();
    first.director().runWithScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    // Made after the node joined the first engine's scene, so the current engine and the node's
    // engine now differ, which the checks below depend on.
    Engine second;
    ASSERT_EQ(&Engine::current(), &second);
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    node->runAction(MoveBy::create(1, {60, 0}));
    EXPECT_EQ(&node->engine(), &first);
    EXPECT_EQ(first.actions().numberOfRunningActions(node.get()), 1);
    EXPECT_EQ(second.actions().numberOfRunningActions(node.get()), 0);
    // The second engine is ticked first: a schedule placed in the current engine by mistake would
    // already count here.
    second.director().tick(kFrame);
    EXPECT_EQ(ticks, 0);
    first.director().tick(kFrame);
    EXPECT_EQ(ticks, 1);
    // Out of its scene, a node belongs to the run on now.
    scene->removeChild(node.get());
    EXPECT_EQ(&node->engine(), &second);
}

}  // namespace
