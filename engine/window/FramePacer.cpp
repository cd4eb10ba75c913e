#include "engine/window/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {
namespace {

// A sleep may overshoot by the scheduler's tick; the coarse sleep ends this much early.
constexpr double kWakeEarly = 0.002;
// The rest of the way goes in sleeps this short, so the frame starts at most about this late.
constexpr double kShortWait = 0.0002;

double performanceSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void restUntil(double time) {
    double left = time - performanceSeconds();
    if (left > kWakeEarly) sleepSeconds(left - kWakeEarly);
    while ((left = time - performanceSeconds()) > 0) sleepSeconds(std::min(left, kShortWait));
}

}  // namespace

FrameClock FrameClock::real() {
    return {performanceSeconds, restUntil};
}

FramePacer::FramePacer(FrameClock clock) : clock_(std::move(clock)) {}

double FramePacer::waitForFrame(double interval) {
    double t = clock_.now();
    if (lastFrame_ < 0) lastFrame_ = nextDue_ = t;
    clock_.waitUntil(nextDue_);
    t = clock_.now();
    double dt = std::min(t - lastFrame_, kMaxFrameTime);
    lastFrame_ = t;
    interval_ = interval;
    nextDue_ += interval;
    if (nextDue_ < t) nextDue_ = t + interval;
    return dt;
}

void FramePacer::rested() {
    // Time spent stopped is no game time: the next frame is due now and covers one interval,
    // as if the loop had ticked all along.
    double t = clock_.now();
    nextDue_ = t;
    lastFrame_ = t - interval_;
}

}  // namespace eng
