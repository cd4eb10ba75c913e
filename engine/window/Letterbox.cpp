/*
 * Fits a fixed frame into a drawable with one scale for both axes and maps pointer positions back
 * through the result, turning y over because pointers count from the top and the frame from the
 * bottom.
 */
#include "engine/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::fit(Size frame, int drawableWidth, int drawableHeight) {
    Letterbox box;
    box.frame = frame;
    box.drawableWidth = drawableWidth;
    box.drawableHeight = drawableHeight;
    // The box keeps scale 0 here, which makes contains() false for every point.
    if (frame.width <= 0 || frame.height <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return box;
    // The tighter axis decides: 768 x 1024 in 1920 x 1080 gives min(2.5, 1.0547), so width 810,
    // height 1080, x 555 and y 0.
    box.scale = std::min(static_cast<float>(drawableWidth) / frame.width,
                         static_cast<float>(drawableHeight) / frame.height);
    box.width = std::min(drawableWidth, static_cast<int>(std::lround(frame.width * box.scale)));
    box.height = std::min(drawableHeight, static_cast<int>(std::lround(frame.height * box.scale)));
    box.x = (drawableWidth - box.width) / 2;
    box.y = (drawableHeight - box.height) / 2;
    return box;
}

bool Letterbox::isExact() const {
    return drawableWidth == static_cast<int>(frame.width) &&
           drawableHeight == static_cast<int>(frame.height);
}

bool Letterbox::contains(Vec2 drawable) const {
    float top = static_cast<float>(drawableHeight - y - height);
    return scale > 0 && drawable.x >= static_cast<float>(x) &&
           drawable.x <= static_cast<float>(x + width) && drawable.y >= top &&
           drawable.y <= top + static_cast<float>(height);
}

Vec2 Letterbox::toFrame(Vec2 drawable) const {
    float top = static_cast<float>(drawableHeight - y - height);
    float s = scale > 0 ? scale : 1;
    // With a picture of 810 x 1080 at x 555, the point (960, 0) gives fx 384 and fy 0, which is y
    // 1024 in the frame.
    float fx = std::clamp((drawable.x - static_cast<float>(x)) / s, 0.0f, frame.width);
    float fy = std::clamp((drawable.y - top) / s, 0.0f, frame.height);
    return {fx, frame.height - fy};
}

}  // namespace eng
