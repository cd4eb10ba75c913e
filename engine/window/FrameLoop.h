#pragma once

#include <cstdint>

namespace eng {

class Director;
class SdlGLSurface;

// Runs the game in real time on a surface: events, Director::tick with the time since the last
// frame (at most 0.1 s, so a stall does not make the game jump), then the frame is shown; frames
// are paced at the director's animation interval.
class FrameLoop {
  public:
    static constexpr double kMaxFrameTime = 0.1;

    FrameLoop(SdlGLSurface& surface, Director& director);
    // Until the director ends.
    void run();
    // One frame, waiting first until it is due. False once the director has ended.
    bool step();

  private:
    double now() const;
    void waitUntil(double time) const;

    SdlGLSurface& surface_;
    Director& director_;
    double lastFrame_ = -1;
    double nextDue_ = 0;
};

}  // namespace eng
