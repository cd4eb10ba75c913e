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

  private:
    // The engine reports paused music as not playing; the phone's player picks up again where
    // the background paused it, so that is what "playing" means on the way back.
    bool musicPlayingBeforeBackground = false;
    bool inBackground = false;
};
