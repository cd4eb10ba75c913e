/*
 * Steps the director until it ends: a paced frame with events pumped before the tick while it
 * animates, a rest on events while it is stopped. Both paths of step() answer false once the
 * director has ended, and that ends run().
 */
#include "engine/window/FrameLoop.h"

#include "engine/Director.h"
#include "engine/window/SdlGLSurface.h"

namespace eng {

FrameLoop::FrameLoop(SdlGLSurface& surface, Director& director, FrameClock clock)
    : surface_(surface), director_(director), pacer_(std::move(clock)) {}

void FrameLoop::run() {
    while (step()) {
    }
}

bool FrameLoop::step() {
    if (director_.isEnded()) return false;
    if (!director_.isAnimating()) return rest();
    double dt = pacer_.waitForFrame(director_.getAnimationInterval());
    surface_.pumpEvents();
    // The events just pumped may have ended the director; it then gets no further tick.
    if (director_.isEnded()) return false;
    if (surface_.takeRedrawRequest()) {
        if (FrameDrawer* drawer = director_.getFrameDrawer()) drawer->redrawNextFrame();
    }
    director_.tick(dt);
    // The tick itself may stop the director, and then nothing is shown.
    if (director_.isAnimating()) show();
    return !director_.isEnded();
}

bool FrameLoop::rest() {
    surface_.waitForEvents(FramePacer::kStoppedWait);
    pacer_.rested();
    surface_.pumpEvents();
    if (director_.isEnded()) return false;
    // Started again: the next step draws the frame.
    if (!director_.isAnimating()) director_.tick(0);  // runs the main queue only
    return !director_.isEnded();
}

void FrameLoop::show() {
    FrameDrawer* drawer = director_.getFrameDrawer();
    if (drawer && drawer->lastFrameRepeated())
        surface_.showAgain();
    else
        surface_.swap();
}

}  // namespace eng
