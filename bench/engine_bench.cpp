// One frame of the engine core without drawing: a scene of 1000 nodes, 300 of them running
// repeat-forever sequences of moves and turns.
#include <benchmark/benchmark.h>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Scene.h"

namespace {

using namespace eng;

constexpr int kLayers = 10, kNodesPerLayer = 99;  // 10 layers + 990 sprites-to-be = 1000 nodes
constexpr int kAnimated = 300;

std::shared_ptr<Action> wander(int i) {
    float dx = 10.0f + i % 7, dy = 5.0f + i % 5;
    return RepeatForever::create(Sequence::create({
        MoveBy::create(0.5f, {dx, dy}),
        RotateBy::create(0.25f, 90),
        MoveBy::create(0.5f, {-dx, -dy}),
        RotateTo::create(0.25f, 0),
    }));
}

void BM_TickOfABusyScene(benchmark::State& state) {
    auto* director = Director::getInstance();
    director->reset();
    auto scene = Scene::create();
    int animated = 0;
    for (int l = 0; l < kLayers; ++l) {
        auto layer = Node::create();
        scene->addChild(layer, l);
        for (int i = 0; i < kNodesPerLayer; ++i) {
            auto node = Node::create();
            node->setPosition(i * 7.0f, l * 90.0f);
            layer->addChild(node, i % 3);
            // Spread the moving nodes over all the layers.
            if (animated < kAnimated && (l * kNodesPerLayer + i) % 3 == 0)
                node->runAction(wander(animated++));
        }
    }
    director->runWithScene(scene);
    for (auto _ : state) director->tick(1.0 / 60);
    state.counters["nodes"] = kLayers * (kNodesPerLayer + 1);
    state.counters["actions"] = animated;
    director->reset();
}
BENCHMARK(BM_TickOfABusyScene)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
