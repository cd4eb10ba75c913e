#pragma once

#include <memory>

#include "engine/Node.h"

namespace eng {

// The root of what is on screen. Its name (the layer class it holds) is what the trace reports.
class Scene : public Node {
  public:
    Scene();
    static std::shared_ptr<Scene> create();
    bool init() override;
    virtual bool isTransition() const { return false; }

  protected:
    Engine* sceneEngine() const override { return engine_; }

  private:
    Engine* engine_;  // the run's engine when the scene was made: its nodes live there
};

// A full-screen node with its origin at the bottom-left corner.
class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create();
    bool init() override;
};

}  // namespace eng
