/*
 * Keeps an item's enabled and selected states consistent and runs its callback.
 */
#include "engine/ui/MenuItem.h"

namespace eng {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    if (!on && selected_) unselected();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    auto keep = sharedFromThis();  // the callback may remove the item
    // Calls a copy, because the callback may replace callback_ while it runs.
    auto callback = callback_;
    callback(this);
}

}  // namespace eng
