/*
 * Follows one touch at a time from press to release and turns it into selecting, unselecting and
 * activating a child item. init() builds the touch listener, onEnter() registers it and onExit()
 * removes it, so init() must have run before the menu enters a scene. A press holds its item and
 * touch id together until releasePress() clears both, and events from other touches are ignored
 * meanwhile.
 */
#include "engine/ui/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchTarget.h"

namespace eng {

std::shared_ptr<Menu> Menu::create() {
    return createWithArray({});
}

std::shared_ptr<Menu> Menu::create(std::initializer_list<std::shared_ptr<MenuItem>> items) {
    return createWithArray(std::vector<std::shared_ptr<MenuItem>>(items));
}

std::shared_ptr<Menu> Menu::createWithArray(const std::vector<std::shared_ptr<MenuItem>>& items) {
    auto menu = std::make_shared<Menu>();
    if (!menu->init()) return nullptr;
    for (auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    setCascadeOpacityEnabled(true);
}

bool Menu::init() {
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    setContentSize(Director::getInstance()->getVisibleSize());
    listener_ = EventListenerTouchOneByOne::create();
    listener_->swallowTouches = true;
    // The handlers hold a plain pointer to the menu; onExit() unregisters them.
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) {
        if (pressed_ && t->getId() == touchId_) releasePress();
    };
    return true;
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    if (!on && pressed_) releasePress();
}

MenuItem* Menu::getSelectedItem() const {
    return pressed_ && pressed_->isSelected() ? pressed_.get() : nullptr;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    auto children = sortedChildren();
    // Walked from the back to meet the topmost child first. Hidden and disabled items are passed
    // over, so an enabled item beneath one can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->getBoundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    Vec2 at = touch->getLocation();
    // Returning false leaves the touch unclaimed. A second finger is turned away while an item is
    // pressed.
    if (pressed_ || !enabled_ || !isShownOnScreen(*this) || !scrollViewsAllowTouch(*this, at))
        return false;
    MenuItem* item = itemAt(at);
    if (!item) return false;
    pressed_ = std::static_pointer_cast<MenuItem>(item->sharedFromThis());
    touchId_ = touch->getId();
    // The function given to followPress may be called after the menu is gone, so it tests this
    // weak reference before it touches any member.
    std::weak_ptr<Node> self = sharedFromThis();
    bool followed = ScrollView::followPress(*this, *touch, [this, self] {
        if (!self.expired() && pressed_) releasePress();
    });
    // Decided anew for each press: a touch that a scroll view follows must also reach the
    // listeners below.
    listener_->swallowTouches = !followed;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!pressed_ || touch->getId() != touchId_) return;
    // Compared with the pressed item only, so sliding onto another item does not select that one.
    bool on = itemAt(touch->getLocation()) == pressed_.get();
    if (on && !pressed_->isSelected()) pressed_->selected();
    if (!on && pressed_->isSelected()) pressed_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!pressed_ || touch->getId() != touchId_) return;
    auto self = sharedFromThis();  // the item's callback may remove the menu
    auto item = pressed_;
    bool on = itemAt(touch->getLocation()) == item.get();
    // Released before activation, so the callback finds no press in progress. The local `item`
    // keeps the item alive once pressed_ is cleared.
    releasePress();
    // unselected() is virtual and has just run, so the menu's state and the item's parent are
    // checked after it.
    if (on && enabled_ && isShownOnScreen(*this) && item->getParent() == this) item->activate();
}

void Menu::releasePress() {
    if (pressed_ && pressed_->isSelected()) pressed_->unselected();
    pressed_.reset();
    touchId_ = -1;
}

void Menu::onEnter() {
    Node::onEnter();
    // Removed before it is added, so the listener is never registered twice.
    EventDispatcher::instance().removeEventListener(listener_.get());
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    EventDispatcher::instance().removeEventListener(listener_.get());
    // A press cannot go on without the listener, so the item is unselected here and not left
    // highlighted.
    if (pressed_) releasePress();
    Node::onExit();
}

}  // namespace eng
