#pragma once

#include <memory>

#include "engine/Node.h"

namespace eng {

// The root of what is on screen. Its name (the layer class it holds) is what the trace reports.
class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create();
    bool init() override;
    virtual bool isTransition() const { return false; }
};

// A full-screen node with its origin at the bottom-left corner.
class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create();
    bool init() override;
};

}  // namespace eng
