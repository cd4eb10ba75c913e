#pragma once

#include <memory>
#include <vector>

#include "engine/Scene.h"
#include "scenes/common/GameScene.h"

// A screen of the game built the common way: T::createScene() gives the navigator a scene holding
// one new T named T::kName, T::create() the layer alone, and the shared behaviour reads the
// scene's tables from T::kTables.
template <class T>
class SceneOf : public GameScene {
  public:
    static std::shared_ptr<eng::Scene> createScene() { return makeScene<T>(T::kName); }
    static std::shared_ptr<T> create() { return makeLayer<T>(); }

  protected:
    const DelaySoundTable& delaySounds() const override { return T::kTables.delaySounds; }
    const std::vector<ParticleKind>& particleKinds() const override {
        return T::kTables.particleKinds;
    }
};
