#include "engine/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Store.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"

namespace eng {
namespace {
// The engines made and not yet taken down, the latest last.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
}  // namespace

Engine::Engine(Default) : Engine() {
    liveEngines().pop_back();
    isDefault_ = true;
}

Engine::Engine()
    : files_(std::make_unique<FileUtils>()),
      store_(std::make_unique<Store>()),
      textures_(std::make_unique<TextureCache>()),
      audio_(std::make_unique<AudioEngine>()),
      scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      director_(std::make_unique<Director>(*this)) {
    liveEngines().push_back(this);
}

Engine::~Engine() {
    // The scenes leave while this engine still answers for current(): their nodes unregister
    // from this scheduler, these actions and this dispatcher.
    director_->reset();
    director_.reset();
    events_.reset();
    actions_.reset();
    scheduler_.reset();
    audio_.reset();
    textures_.reset();
    store_.reset();
    files_.reset();
    if (isDefault_) return;
    auto& live = liveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine& Engine::current() {
    auto& live = liveEngines();
    if (!live.empty()) return *live.back();
    // Never taken down: at exit its scenes' nodes would leave after the other engine parts
    // they unregister from.
    static Engine* fallback = new Engine(Default{});
    return *fallback;
}

}  // namespace eng
