/*
 * Paces frames against a clock: each step waits until the frame is due, measures the time since
 * the last one, lets the surface handle events, ticks the director and shows the result.
 */
#include "engine/window/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/window/SdlGLSurface.h"

namespace eng {
namespace {

double performanceSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps most of the way, then spins the last millisecond: SDL_Delay may oversleep.
void waitForPerformanceTime(double time) {
    double left = time - performanceSeconds();
    // With 16 ms left this sleeps 15 and spins for the last one.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    while (performanceSeconds() < time) {
    }
}

}  // namespace

FrameClock FrameClock::real() {
    return {performanceSeconds, waitForPerformanceTime};
}

FrameLoop::FrameLoop(SdlGLSurface& surface, Director& director, FrameClock clock)
    : surface_(surface), director_(director), clock_(std::move(clock)) {}

void FrameLoop::run() {
    while (step()) {
    }
}

bool FrameLoop::step() {
    if (director_.isEnded()) return false;
    double t = clock_.now();
    // The first frame is due at once and gets a time step near 0.
    if (lastFrame_ < 0) lastFrame_ = nextDue_ = t;
    clock_.waitUntil(nextDue_);
    t = clock_.now();
    double dt = std::min(t - lastFrame_, kMaxFrameTime);
    lastFrame_ = t;
    // After a stall, pace from now instead of rushing to catch up.
    nextDue_ += director_.getAnimationInterval();
    // With a 16 ms interval, a frame due at 1.000 but run at 1.002 leaves the next at 1.016, so
    // small delays do not add up; run at 1.100, it moves the next to 1.116.
    if (nextDue_ < t) nextDue_ = t + director_.getAnimationInterval();

    surface_.pumpEvents();
    // Handling the events may have ended the director, and then no further tick runs.
    if (director_.isEnded()) return false;
    director_.tick(dt);
    if (director_.isAnimating()) surface_.swap();
    return !director_.isEnded();
}

}  // namespace eng
