#include "engine/window/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/window/SdlGLSurface.h"

namespace eng {

FrameLoop::FrameLoop(SdlGLSurface& surface, Director& director)
    : surface_(surface), director_(director) {}

void FrameLoop::run() {
    while (step()) {
    }
}

bool FrameLoop::step() {
    if (director_.isEnded()) return false;
    double t = now();
    if (lastFrame_ < 0) lastFrame_ = nextDue_ = t;
    waitUntil(nextDue_);
    t = now();
    double dt = std::min(t - lastFrame_, kMaxFrameTime);
    lastFrame_ = t;
    // After a stall, pace from now instead of rushing to catch up.
    nextDue_ = std::max(nextDue_ + director_.getAnimationInterval(), t);

    surface_.pumpEvents();
    if (director_.isEnded()) return false;
    director_.tick(dt);
    if (director_.isAnimating()) surface_.swap();
    return !director_.isEnded();
}

double FrameLoop::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void FrameLoop::waitUntil(double time) const {
    double left = time - now();
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    while (now() < time) {
    }
}

}  // namespace eng
