#pragma once

#include "engine/Geometry.h"

// The factors that take a point of the design area onto this screen. Scenes and pop-ups are laid
// out on a 768 x 1024 design area; the web pop-ups use 1024 x 768 on a landscape screen.
struct ScreenScale {
    static constexpr eng::Size kPortraitDesign{768, 1024};
    static constexpr eng::Size kLandscapeDesign{1024, 768};

    float sx = 1, sy = 1, smin = 1, smean = 1;

    static ScreenScale forVisible(eng::Size visible, eng::Size design = kPortraitDesign) {
        ScreenScale s;
        s.sx = visible.width / design.width;
        s.sy = visible.height / design.height;
        s.smin = s.sx > s.sy ? s.sy : s.sx;
        s.smean = (s.sx + s.sy) / 2;
        return s;
    }
};
