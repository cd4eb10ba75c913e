#pragma once

#include "engine/window/FramePacer.h"

namespace eng {

class Director;
class SdlGLSurface;

// Runs the game in real time on a surface: events, Director::tick with the time since the last
// frame, then the frame is shown (or the one shown is kept, when the renderer found it
// unchanged); frames are paced at the director's animation interval. While the director is
// stopped (the app is in the background) the loop waits for events instead of ticking.
class FrameLoop {
  public:
    static constexpr double kMaxFrameTime = FramePacer::kMaxFrameTime;

    FrameLoop(SdlGLSurface& surface, Director& director, FrameClock clock = FrameClock::real());
    // Until the director ends.
    void run();
    // One frame, waiting first until it is due. False once the director has ended.
    bool step();

  private:
    // Stopped: one wait for events, then the main queue. False once the director has ended.
    bool rest();
    void show();

    SdlGLSurface& surface_;
    Director& director_;
    FramePacer pacer_;
};

}  // namespace eng
