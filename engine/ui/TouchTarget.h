#pragma once

#include "engine/Geometry.h"

namespace eng {

class Node;

// The questions every control asks before it takes a touch.

// In the running scene, and neither it nor any ancestor hidden (opacity 0 still counts as shown:
// an invisible-but-touchable button is a thing the game uses).
bool isShownOnScreen(const Node& node);

// The world point lies on the node's content rectangle (edges count), whatever its rotation and
// scale.
bool contentContainsWorldPoint(const Node& node, Vec2 world);

// No enclosing scroll view is disabled, and each one shows the point (a control scrolled out of a
// view's clip cannot be touched).
bool scrollViewsAllowTouch(const Node& node, Vec2 world);

}  // namespace eng
