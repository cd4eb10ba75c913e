#pragma once

#include "engine/Geometry.h"

namespace eng {

// Where a frame of fixed size lies in a window's drawable: the largest centred rectangle of the
// frame's aspect, with bars around it. x, y, width and height are drawable pixels with the origin
// at the bottom left (as GL takes them); pointer positions come from SDL counted from the top.
struct Letterbox {
    Size frame;
    int drawableWidth = 0, drawableHeight = 0;
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 0;  // drawable pixels per frame pixel; 0 when nothing can be shown

    static Letterbox fit(Size frame, int drawableWidth, int drawableHeight);
    // Shows the frame pixel for pixel, filling the drawable.
    bool isExact() const;
    // A drawable position (from the top) on the picture, its edges included: a finger at the very
    // edge of a touch screen reads 1.0.
    bool contains(Vec2 drawable) const;
    // A drawable position (from the top) in frame pixels, y up; on a bar it is held at the edge.
    Vec2 toFrame(Vec2 drawable) const;
};

}  // namespace eng
