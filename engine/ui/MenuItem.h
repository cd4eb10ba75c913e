#pragma once

#include <functional>
#include <memory>

#include "engine/Node.h"

namespace eng {

// One entry of a Menu: the menu selects it while a finger presses it and activates it when the
// finger is lifted on it. Anchor (0.5, 0.5).
class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem*)>;

    MenuItem();
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Calls the callback (when enabled).
    virtual void activate();

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
