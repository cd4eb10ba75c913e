#pragma once

#include <functional>

namespace eng {

// Where a frame loop takes its time from: the performance counter, or a test's virtual clock.
struct FrameClock {
    std::function<double()> now;            // seconds
    std::function<void(double)> waitUntil;  // returns at that time or later
    // Sleeps to the time: most of the way in one sleep that ends a little early, then in short
    // ones (no spinning).
    static FrameClock real();
};

// Decides when the next frame starts and how much game time it covers. Frames are due at the
// animation interval; a frame that came late is paced from then on instead of rushing to catch
// up, and no frame covers more than kMaxFrameTime, so a stall does not make the game jump.
// While the frame loop is stopped it rests on events instead of waking every frame.
class FramePacer {
  public:
    static constexpr double kMaxFrameTime = 0.1;
    // How long a stopped loop waits for events at most before it looks at the main queue
    // again (work posted by the host's threads does not wake it).
    static constexpr double kStoppedWait = 0.1;

    explicit FramePacer(FrameClock clock = FrameClock::real());
    // Waits until the next frame is due; the game time it covers.
    double waitForFrame(double interval);
    // After the loop waited while stopped: the next frame is due now.
    void rested();

  private:
    FrameClock clock_;
    double lastFrame_ = -1;
    double nextDue_ = 0;
    double interval_ = 1.0 / 60;
};

}  // namespace eng
