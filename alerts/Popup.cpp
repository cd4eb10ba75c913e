/*
 * Looks through a scene's direct children for pop-ups, to tell whether one is open and whether a
 * given one lies on top.
 */
#include "alerts/Popup.h"

#include "engine/Node.h"

bool Popup::anyOpenIn(const eng::Node* scene, const eng::Node* except) {
    if (!scene) return false;
    for (const auto& child : scene->getChildren()) {
        if (child.get() == except || !child->isVisible()) continue;
        auto* popup = dynamic_cast<const Popup*>(child.get());
        if (popup && popup->isOpen()) return true;
    }
    return false;
}

// Only shown pop-ups met after this one in the sorted children count as above it. Without a parent
// the answer is true.
bool Popup::isTopmost(const eng::Node* popup) {
    const eng::Node* scene = popup ? popup->getParent() : nullptr;
    if (!scene) return true;
    bool above = false;
    for (const eng::Node* child : scene->sortedChildren()) {
        if (child == popup) {
            above = true;
            continue;
        }
        auto* other = dynamic_cast<const Popup*>(child);
        if (above && child->isVisible() && other && other->isShown()) return false;
    }
    return true;
}
