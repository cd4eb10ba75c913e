#pragma once

#include <functional>
#include <memory>

#include "engine/Scene.h"

// The scenes live above this layer: the composition root hands in how to make each one.
struct SceneFactories {
    using Factory = std::function<std::shared_ptr<eng::Scene>()>;
    Factory splash;
    Factory pancakeLevel1;
    Factory pancakeLevel2;
    Factory decoration;
    Factory lastScreen;
};

// Every scene change of the game goes through here. Never instantiated: the operations are
// class-wide; the scene pattern (createScene/create/init) is kept for symmetry with the scenes.
class ScreenManager : public eng::Layer {
  public:
    static void setSceneFactories(SceneFactories factories);

    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<ScreenManager> create();
    bool init() override;

    static void onSplash();
    static void goToScene(std::shared_ptr<eng::Scene> scene);
    static void onPancake_Level1();
    static void onPancake_Level2();
    static void onDecoration();
    static void onLastScreen();

    static constexpr float kFadeSeconds = 0.5f;

  private:
    static std::shared_ptr<eng::Scene> make(const SceneFactories::Factory& factory);
    static void fadeTo(std::shared_ptr<eng::Scene> scene);
    static void enterGameplayScene();
};
