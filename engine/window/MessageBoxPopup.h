#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace eng {

// A message box as a phone shows one: the screen dimmed, a panel with the title, the message and
// an OK button. It only draws; the window surface hands it the pointer while it is up. Its nodes
// are placed in visible pixels (it is drawn over the frame, untransformed).
class MessageBoxPopup : public Node {
  public:
    // Null when the font cannot be loaded.
    static std::shared_ptr<MessageBoxPopup> create(const std::string& title,
                                                   const std::string& message,
                                                   const std::string& fontFile, Size visible);
    bool initWithMessage(const std::string& title, const std::string& message,
                         const std::string& fontFile, Size visible);
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // In visible pixels.
    bool okButtonContains(Vec2 point) const { return okArea_.containsPoint(point); }
    Rect okButtonArea() const { return okArea_; }
    Rect panelArea() const { return panelArea_; }

  private:
    Node* addBox(Rect area, Color4B colour);

    std::string title_, message_;
    Rect panelArea_, okArea_;
};

}  // namespace eng
