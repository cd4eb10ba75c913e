#pragma once

namespace eng {
class Node;
}

// What the pop-ups over a scene share: whether one is open (seen and answering touches). A scene
// keeps its own touches off while one is open over it, a late poster waits until none is, and
// only the top-most open pop-up answers a touch.
class Popup {
  public:
    virtual ~Popup() = default;
    // Seen on screen and answering touches.
    virtual bool isShown() const = 0;
    // Shown, or about to be (a poster waiting for another pop-up to close).
    virtual bool isOpen() const { return isShown(); }

    // An open pop-up among the children of `scene`, other than `except`.
    static bool anyOpenIn(const eng::Node* scene, const eng::Node* except = nullptr);
    // No other shown pop-up of the same scene is drawn over this one.
    static bool isTopmost(const eng::Node* popup);
};
