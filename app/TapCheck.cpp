#include "app/TapCheck.h"

#include <cstdio>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TouchTarget.h"

namespace {

// Nodes in the order they are drawn (children with negative z, the node, the rest): a node later
// in the list is drawn over the earlier ones and is asked for touches before them.
void inDrawingOrder(eng::Node* n, std::vector<eng::Node*>& out) {
    if (!n->isVisible()) return;
    auto kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) inDrawingOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) inDrawingOrder(kids[i], out);
}

bool isAncestorOf(const eng::Node* a, const eng::Node* n) {
    for (const eng::Node* p = n ? n->getParent() : nullptr; p; p = p->getParent())
        if (p == a) return true;
    return false;
}

bool isEnabledControl(const eng::Node& n) {
    if (auto* b = dynamic_cast<const eng::Button*>(&n))
        return b->isEnabled() && b->isTouchEnabled();
    if (auto* item = dynamic_cast<const eng::MenuItem*>(&n)) {
        auto* menu = dynamic_cast<const eng::Menu*>(item->getParent());
        return item->isEnabled() && menu && menu->isEnabled();
    }
    return false;
}

// The nearest node at or above n whose own touch listener is on (a scene's layer, a pop-up).
const eng::Node* listeningLayer(const eng::Node* n) {
    for (; n; n = n->getParent())
        if (eng::EventDispatcher::instance().hasEnabledTouchListener(n)) return n;
    return nullptr;
}

// A picture that is seen and belongs to a layer that takes the touches drawn over it.
bool isListeningPicture(const eng::Node& n, const eng::Node& target) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(&n);
    if (!sprite || !sprite->getTexture() || n.getDisplayedOpacity() <= 0) return false;
    const eng::Node* layer = listeningLayer(&n);
    return layer && layer != &target && !isAncestorOf(layer, &target);
}

std::string describe(const eng::Node& n) {
    return n.getName().empty() ? "an unnamed node (tag " + std::to_string(n.getTag()) + ")"
                               : n.getName();
}

std::string point(eng::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

}  // namespace

std::string TapCheck::problem(const std::string& name, eng::Node& target, eng::Vec2 at,
                              eng::Size visible) {
    std::string where = "tap " + name + ": its centre " + point(at);
    if (at.x < 0 || at.y < 0 || at.x > visible.width || at.y > visible.height)
        return where + " lies outside the visible screen " +
               std::to_string(static_cast<int>(visible.width)) + "x" +
               std::to_string(static_cast<int>(visible.height));
    if (!eng::scrollViewsAllowTouch(target, at))
        return where + " is outside its list's window, or the list takes no touches";

    eng::Node* root = &target;
    while (root->getParent()) root = root->getParent();
    std::vector<eng::Node*> order;
    inDrawingOrder(root, order);
    bool above = false;
    for (eng::Node* n : order) {
        if (n == &target) {
            above = true;
            continue;
        }
        if (!above || isAncestorOf(&target, n) || isAncestorOf(n, &target)) continue;
        if (!eng::contentContainsWorldPoint(*n, at)) continue;
        bool takesIt = (isEnabledControl(*n) && eng::scrollViewsAllowTouch(*n, at)) ||
                       isListeningPicture(*n, target);
        if (takesIt)
            return where + " is covered by " + describe(*n) + ", which takes the touch first";
    }
    return {};
}
