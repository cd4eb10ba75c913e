#pragma once

#include "engine/Geometry.h"
#include "game/ScreenScale.h"

struct Navigation;

namespace eng {
class Node;
}

// The screen as the web pop-ups lay themselves out on it. Portrait screens use the 768 x 1024
// design area; landscape screens use 1024 x 768, so that the landscape tables' (512·sx, 384·sy)
// really is the middle of the screen (the in-house banner layer scales the same way).
struct WebScreen : ScreenScale {
    bool landscape = false;
    eng::Size visible;

    // Read from the director's visible size and the orientation found at start-up.
    static WebScreen current(const Navigation& nav);

    eng::Vec2 design(float x, float y) const { return {x * sx, y * sy}; }
    eng::Vec2 centre() const { return landscape ? design(512, 384) : design(384, 512); }
    // Stretches a full-screen picture (dim backdrops, the connecting overlay) over the whole
    // screen; in portrait that is scale sx by sy.
    void cover(eng::Node& picture) const;
};
