#pragma once

#include <string>

#include "engine/Geometry.h"

namespace eng {
class Node;
}

// Whether a finger could make the tap that the harness and the scenario runner make on a node by
// its name: its centre must lie on the visible screen, inside every list window around it, and no
// other node drawn over that point may take the touch first (an enabled button or menu item, or
// a visible picture of a pop-up that listens for touches).
class TapCheck {
  public:
    // Empty when the tap is one a finger could make; otherwise what stands in its way.
    static std::string problem(const std::string& name, eng::Node& target, eng::Vec2 at,
                               eng::Size visible);
};
