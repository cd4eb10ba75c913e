#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A full-screen holder of menu items, at (0, 0) with anchor (0, 0). A touch that begins on an
// enabled, shown item (topmost first, tested in the menu's space) is claimed and swallowed; any
// other touch goes on to the listeners below. Moving off the pressed item unselects it, back on
// reselects it; lifting the finger on it activates it.
class Menu : public Node {
  public:
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(std::initializer_list<std::shared_ptr<MenuItem>> items);
    static std::shared_ptr<Menu> createWithArray(
        const std::vector<std::shared_ptr<MenuItem>>& items);
    Menu();
    bool init() override;

    // A disabled menu takes no touches (a pressed item is let go).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // The item being pressed with the finger on it, if any.
    MenuItem* getSelectedItem() const;

    void onEnter() override;
    void onExit() override;

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    // The enabled, shown item under a world point, topmost first.
    MenuItem* itemAt(Vec2 world) const;
    void releasePress();

    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
    std::shared_ptr<MenuItem> pressed_;
    int touchId_ = -1;
};

}  // namespace eng
