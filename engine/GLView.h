#pragma once

#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace eng {

// The surface the game draws on. The desktop window and the headless surface derive from it.
class GLView {
  public:
    explicit GLView(std::string name, Size frameSize = {768, 1024})
        : name_(std::move(name)), frameSize_(frameSize) {}
    virtual ~GLView() = default;
    const std::string& getViewName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    // Shows the frame just drawn. A view that draws nothing has nothing to show.
    virtual void swap() {}

  private:
    std::string name_;
    Size frameSize_;
};

}  // namespace eng
