/*
 * Answers whether a node may take a touch; two of the three checks walk up the parent chain, where
 * one hidden or disabled ancestor is enough to refuse.
 */
#include "engine/ui/TouchTarget.h"

#include "engine/Node.h"
#include "engine/ui/ScrollView.h"

namespace eng {

bool isShownOnScreen(const Node& node) {
    if (!node.isRunning()) return false;
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool contentContainsWorldPoint(const Node& node, Vec2 world) {
    Size cs = node.getContentSize();
    return Rect(0, 0, cs.width, cs.height).containsPoint(node.convertToNodeSpace(world));
}

bool scrollViewsAllowTouch(const Node& node, Vec2 world) {
    // Starts at the parent, so a scroll view asking for itself must test its own enabled state.
    for (const Node* n = node.getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<const ScrollView*>(n);
        if (!view) continue;
        if (!view->isEnabled() || !contentContainsWorldPoint(*view, world)) return false;
    }
    return true;
}

}  // namespace eng
