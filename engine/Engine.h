#pragma once

#include <memory>
#include <random>

namespace eng {

class ActionManager;
class AudioEngine;
class Director;
class EventDispatcher;
class FileUtils;
class Scheduler;
class Store;
class TextureCache;

// One run of the game on the engine: the director with its scenes, the scheduler, the actions
// and the input dispatch they use, the texture cache, the two folders, the stored settings, the
// music and sound effects, and the particles' random draws.
// The game session makes one and its end takes it all down; the next run starts from a fresh
// one, so nothing an ended run left behind has to be put back by hand.
//
// The engine's classes reach the live one through current() (their instance() and
// getInstance() forward to it); a node reaches it through its scene (Node::engine()). Outside
// any run (the engine's own tests, the benchmarks) a default engine stands in, made on first use.
//
// Not in it, because they serve every run of the process and the time between runs: the main
// queue (the host calls in from any thread, also while no game runs), the platform services
// (logging from any thread, the host's static methods), and the workers that decode pictures,
// fetch over HTTP and write pictures.
//
// Main thread only: made, used and taken down there.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the run on now: the latest one made and not yet taken down, else the
    // default one.
    static Engine& current();

    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    EventDispatcher& events() { return *events_; }
    TextureCache& textures() { return *textures_; }
    FileUtils& files() { return *files_; }
    Store& store() { return *store_; }
    AudioEngine& audio() { return *audio_; }
    // What the particle systems draw their variations from (ParticleSystemQuad::seedRandom).
    std::mt19937& particleRandom() { return particleRandom_; }

  private:
    struct Default {};
    explicit Engine(Default);

    bool isDefault_ = false;
    // Made in this order, taken down the other way round: the scenes go first, while the
    // scheduler, actions and dispatcher their nodes leave are still there.
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Director> director_;
    std::mt19937 particleRandom_{5489u};
};

}  // namespace eng
