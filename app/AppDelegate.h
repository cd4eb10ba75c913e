#pragma once

#include "engine/Application.h"

// The game's application object: start-up, background and foreground.
class AppDelegate : public eng::Application {
  public:
    AppDelegate() = default;
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
