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
    virtual bool isOpen() const = 0;

    // An open pop-up among the children of `scene`, other than `except`.
    static bool anyOpenIn(const eng::Node* scene, const eng::Node* except = nullptr);
    // No other open pop-up of the same scene is drawn over this one.
    static bool isTopmost(const eng::Node* popup);
};
