#pragma once

#include <memory>

#include "engine/Scene.h"

// Every scene change of the game goes through here. Never instantiated: the operations are
// class-wide; the scene pattern (createScene/create/init) is kept for symmetry with the scenes.
class ScreenManager : public eng::Layer {
  public:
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
    static void fadeTo(std::shared_ptr<eng::Scene> scene);
    static void enterGameplayScene();
};
