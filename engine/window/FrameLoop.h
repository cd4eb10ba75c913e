#pragma once

#include <functional>

namespace eng {

class Director;
class SdlGLSurface;

// Where a frame loop takes its time from: the performance counter, or a test's virtual clock.
struct FrameClock {
    std::function<double()> now;            // seconds
    std::function<void(double)> waitUntil;  // returns at that time or later
    static FrameClock real();
};

// Runs the game in real time on a surface: events, Director::tick with the time since the last
// frame (at most 0.1 s, so a stall does not make the game jump), then the frame is shown; frames
// are paced at the director's animation interval.
class FrameLoop {
  public:
    static constexpr double kMaxFrameTime = 0.1;

    FrameLoop(SdlGLSurface& surface, Director& director, FrameClock clock = FrameClock::real());
    // Until the director ends.
    void run();
    // One frame, waiting first until it is due. False once the director has ended.
    bool step();

  private:
    SdlGLSurface& surface_;
    Director& director_;
    FrameClock clock_;
    double lastFrame_ = -1;
    double nextDue_ = 0;
};

}  // namespace eng
