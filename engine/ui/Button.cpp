/*
 * Runs a picture button from touch to click. A touch that passes the checks in onTouchBegan
 * becomes the one press the button follows, by touch id, until it ends, is cancelled or is taken
 * over through the ScrollView callback. Press state and zoom change through setFingerOn and
 * cancelPress, and the click handler runs only from onTouchEnded. The touch listener is registered
 * between onEnter and onExit.
 */
#include "engine/ui/Button.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/IntervalActions.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchTarget.h"

namespace eng {
namespace {
constexpr int kZoomActionTag = 0x7a00;
}

std::shared_ptr<Button> Button::create(const std::string& normalFile) {
    auto button = std::make_shared<Button>();
    return button->initWithFile(normalFile) ? button : nullptr;
}

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Button::initWithFile(const std::string& normalFile) {
    picture_ = Sprite::create(normalFile);
    if (!picture_) return false;
    setContentSize(picture_->getContentSize());
    listener_ = EventListenerTouchOneByOne::create();
    // The handlers hold a plain `this`, so the listener must not be called after the button is
    // gone; onExit takes it out of the dispatcher.
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) {
        if (pressed_ && t->getId() == touchId_) cancelPress();
    };
    return true;
}

bool Button::loadTextureNormal(const std::string& file) {
    if (!picture_->setTexture(file)) return false;
    setContentSize(picture_->getContentSize());
    return true;
}

const std::string& Button::getNormalFile() const {
    return picture_->getFileName();
}

void Button::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    // Dropping the press here means the later lift of the finger finds pressed_ false and does not
    // click.
    if (!on && pressed_) cancelPress();
}

void Button::setEnabled(bool on) {
    enabled_ = on;
    if (!on && pressed_) cancelPress();
}

bool Button::hit(Vec2 world) const {
    return contentContainsWorldPoint(*this, world) && scrollViewsAllowTouch(*this, world);
}

bool Button::onTouchBegan(Touch* touch) {
    // While one finger holds the button, a second one is turned away.
    if (pressed_ || !touchEnabled_ || !enabled_ || !isShownOnScreen(*this)) return false;
    if (!hit(touch->getLocation())) return false;
    pressed_ = true;
    touchId_ = touch->getId();
    // The callback is kept outside the button and may outlive it, so it checks a weak pointer
    // before it touches `this`.
    std::weak_ptr<Node> self = sharedFromThis();
    bool followed = ScrollView::followPress(*this, *touch, [this, self] {
        if (!self.expired()) cancelPress();
    });
    // Decided anew for each press: when followPress reports that it follows, the touch is not
    // swallowed and other listeners can receive it too.
    listener_->swallowTouches = !followed;
    setFingerOn(true);
    return true;
}

void Button::onTouchMoved(Touch* touch) {
    if (pressed_ && touch->getId() == touchId_) setFingerOn(hit(touch->getLocation()));
}

void Button::onTouchEnded(Touch* touch) {
    if (!pressed_ || touch->getId() != touchId_) return;
    bool inside = hit(touch->getLocation());
    // The press is released before the handler runs, so the handler sees a button that is no
    // longer highlighted.
    cancelPress();
    if (!inside || !enabled_ || !touchEnabled_ || !isShownOnScreen(*this) || !onClick_) return;
    auto keep = sharedFromThis();  // the handler may remove the button
    // Called through a copy, because the handler may set a new click callback and so destroy the
    // one being run.
    auto callback = onClick_;
    callback(this);
}

void Button::cancelPress() {
    setFingerOn(false);
    pressed_ = false;
    touchId_ = -1;
}

void Button::setFingerOn(bool on) {
    // Acts only on a change, so repeated moves inside the button do not restart the zoom.
    if (on == fingerOn_) return;
    fingerOn_ = on;
    if (on)
        zoomIn();
    else
        zoomOut();
}

void Button::zoomIn() {
    if (zoom_ == 0) return;
    if (!zoomed_) {
        restScaleX_ = getScaleX();
        restScaleY_ = getScaleY();
    }
    zoomed_ = true;
    // Stops a zoom still under way, so that two scale actions never pull against each other. With
    // a rest scale of 2 and a zoom of 0.1 the target is 2.2.
    stopActionByTag(kZoomActionTag);
    auto grow = ScaleTo::create(kZoomSeconds, restScaleX_ * (1 + zoom_), restScaleY_ * (1 + zoom_));
    grow->setTag(kZoomActionTag);
    runAction(grow);
}

void Button::zoomOut() {
    // Tests zoomed_ and not zoom_, so a button whose zoom scale is set to 0 during a press still
    // shrinks back.
    if (!zoomed_) return;
    zoomed_ = false;
    stopActionByTag(kZoomActionTag);
    auto shrink = ScaleTo::create(kZoomSeconds, restScaleX_, restScaleY_);
    shrink->setTag(kZoomActionTag);
    runAction(shrink);
}

void Button::onEnter() {
    Node::onEnter();
    if (!listener_) return;
    // Removed first so that the listener is registered just once, even if it was still there.
    EventDispatcher::instance().removeEventListener(listener_.get());
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Button::onExit() {
    EventDispatcher::instance().removeEventListener(listener_.get());
    // This must come before the check below: cancelPress may start a shrink action, which is then
    // stopped and replaced by setting the scale at once.
    if (pressed_) cancelPress();
    // A button taken off screen mid-press comes back at its own size.
    if (getNumberOfRunningActionsByTag(kZoomActionTag) > 0) {
        stopActionByTag(kZoomActionTag);
        setScale(restScaleX_, restScaleY_);
    }
    Node::onExit();
}

void Button::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    // The picture is drawn directly and not added as a child node, so the button's colour is
    // copied to it before each draw.
    picture_->setColor(getColor());
    picture_->draw(renderer, toWorld, opacity);
}

}  // namespace eng
