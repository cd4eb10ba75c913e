/*
 * Turns one finger's touch into movement of an inner container behind a clipped window, and eases
 * the container back when it is let go past an end. A touch goes from onTouchBegan, which stores
 * the container's position, through onTouchMoved, which places it by the whole offset since the
 * press, to endTouch, which starts the spring. Controls inside register through followPress and
 * have their presses cancelled once the movement becomes a drag. The spring is a scheduled
 * callback that rewrites the position on each tick, so a new touch or a direct placement stops it
 * first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/ui/TouchTarget.h"

namespace eng {
namespace {

const char* const kSpringKey = "scrollView.springBack";
constexpr float kBarThickness = 4, kBarMargin = 2, kBarMinLength = 12;
constexpr Color4F kBarColor{0.35f, 0.35f, 0.35f, 0.6f};

// Past an end the container follows the finger at half speed.
constexpr float kOverscrollResistance = 0.5f;

const std::shared_ptr<Texture>& whitePixel() {
    static std::shared_ptr<Texture> texture = [] {
        auto t = Texture::createEmpty(1, 1);
        std::fill(t->mutablePixels().begin(), t->mutablePixels().end(), 255);
        return t;
    }();
    return texture;
}

float easeOutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

// Halves only the part past an end, so there is no jump at the end itself. With low -200 and high
// 0, a value of 40 gives 20 and -260 gives -230.
float resist(float value, float low, float high) {
    if (value > high) return high + (value - high) * kOverscrollResistance;
    if (value < low) return low + (value - low) * kOverscrollResistance;
    return value;
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create() {
    auto view = std::make_shared<ScrollView>();
    return view->init() ? view : nullptr;
}

ScrollView::ScrollView() : inner_(Node::create()) {}

bool ScrollView::init() {
    // The qualified call matters: this class's own addChild forwards to inner_, so a plain call
    // would add the container to itself.
    Node::addChild(inner_);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->swallowTouches = true;
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onTouchEnded(t); };
    return true;
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Size grown(std::max(s.width, view.width), std::max(s.height, view.height));
    Vec2 p = inner_->getPosition();
    // y counts from the bottom, so a taller container must move down to keep its top in place:
    // growing from 300 to 400 at y -200 gives -300, which in a window of 100 still shows the top.
    if (direction_ == Direction::Vertical) p.y += old.height - grown.height;
    inner_->setContentSize(grown);
    inner_->setPosition(clampToBounds(p));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
    // A running spring would overwrite the new position on its next tick.
    stopSpring();
    inner_->setPosition(p);
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, lowestPosition().y});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({getInnerContainerPosition().x, 0});
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition({lowestPosition().x, getInnerContainerPosition().y});
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    // Ends the touch now, since its later moves and release will no longer match a tracked id.
    // Followed presses are forgotten here, not cancelled.
    if (!on && tracking_) endTouch(trackedId_);
}

void ScrollView::setEnabled(bool on) {
    enabled_ = on;
    if (!on && tracking_) endTouch(trackedId_);
}

Vec2 ScrollView::lowestPosition() const {
    Size view = getContentSize(), inner = inner_->getContentSize();
    // A container no larger than the window gives 0, which leaves it no room to move and keeps low
    // <= high, as std::clamp requires.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 p) const {
    Vec2 low = lowestPosition();
    return {std::clamp(p.x, low.x, 0.0f), std::clamp(p.y, low.y, 0.0f)};
}

Vec2 ScrollView::alongDirection(Vec2 v) const {
    return direction_ == Direction::Vertical ? Vec2(0, v.y) : Vec2(v.x, 0);
}

Vec2 ScrollView::dragTarget(Vec2 offset) const {
    // Counted from the position at the press, not the current one, so the resistance applies once
    // to the whole offset and does not build up from move to move.
    Vec2 wanted = pressPosition_ + alongDirection(offset);
    if (!bounce_) return clampToBounds(wanted);
    Vec2 low = lowestPosition();
    return {resist(wanted.x, low.x, 0), resist(wanted.y, low.y, 0)};
}

// ---- touches ------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch) {
    Vec2 at = touch->getLocation();
    if (tracking_ || !touchEnabled_ || !enabled_ || !isShownOnScreen(*this)) return false;
    if (!contentContainsWorldPoint(*this, at) || !scrollViewsAllowTouch(*this, at)) return false;
    // The spring has to stop before the position is stored, or it would pull the container from
    // under the finger. If no drag follows, endTouch starts it again from here.
    stopSpring();
    tracking_ = true;
    trackedId_ = touch->getId();
    dragging_ = false;
    pressPosition_ = inner_->getPosition();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedId_) return;
    if (!dragging_) {
        // Measured along the scroll axis, so movement across it does not start a drag, and a
        // distance of exactly 10 is still a press. Once dragging_ is set the distance is not
        // tested again, even if the finger comes back.
        Vec2 worldOffset = alongDirection(touch->getLocation() - touch->getStartLocation());
        if (worldOffset.length() <= kDragThreshold) return;
        dragging_ = true;
        cancelFollowedPresses(trackedId_);
    }
    // The container lives in this view's space, which may be scaled or turned.
    Vec2 offset =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    inner_->setPosition(dragTarget(offset));
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedId_) return;
    endTouch(trackedId_);
}

// touchId is a copy, so resetting trackedId_ first does not change which presses are erased.
void ScrollView::endTouch(int touchId) {
    tracking_ = false;
    dragging_ = false;
    trackedId_ = -1;
    std::erase_if(followed_, [&](const FollowedPress& f) { return f.touchId == touchId; });
    springBack();
}

bool ScrollView::followPress(Node& control, const Touch& touch, std::function<void()> cancel) {
    for (Node* n = control.getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<ScrollView*>(n);
        if (!view) continue;
        // The nearest view decides alone: with its touch off, views further out are not asked.
        if (!view->touchEnabled_) return false;
        view->addFollowedPress(touch.getId(), control, std::move(cancel));
        return true;
    }
    return false;
}

void ScrollView::addFollowedPress(int touchId, Node& control, std::function<void()> cancel) {
    // A press left from a touch the view never took may still be here: replace it.
    std::erase_if(followed_, [&](const FollowedPress& f) {
        auto alive = f.control.lock();
        return !alive || (f.touchId == touchId && alive.get() == &control);
    });
    followed_.push_back({touchId, control.sharedFromThis(), std::move(cancel)});
}

void ScrollView::cancelFollowedPresses(int touchId) {
    // Entries leave followed_ before a callback runs, so a callback that registers or ends a press
    // cannot disturb the list being walked.
    std::vector<FollowedPress> toCancel;
    std::erase_if(followed_, [&](FollowedPress& f) {
        if (f.touchId != touchId) return false;
        toCancel.push_back(std::move(f));
        return true;
    });
    // Locking keeps a control alive during its callback; one already destroyed is skipped.
    for (auto& f : toCancel)
        if (auto alive = f.control.lock()) f.cancel();
}

// ---- springing back -----------------------------------------------------------------------

void ScrollView::springBack() {
    Vec2 from = inner_->getPosition(), to = clampToBounds(from);
    if (from == to) return;
    springFrom_ = from;
    springTo_ = to;
    springElapsed_ = 0;
    schedule(
        [this](float dt) {
            springElapsed_ += dt;
            float t = std::min(1.0f, springElapsed_ / kBounceSeconds);
            // Fast at first, slow at the end: halfway through the time 1 - 0.5^3 = 0.875 of the
            // way is done, so a pull of 40 is down to 5.
            inner_->setPosition(springFrom_ + (springTo_ - springFrom_) * easeOutCubic(t));
            if (t >= 1) unschedule(kSpringKey);
        },
        kSpringKey);
}

void ScrollView::stopSpring() {
    unschedule(kSpringKey);
}

// ---- life cycle and drawing ---------------------------------------------------------------

void ScrollView::onEnter() {
    Node::onEnter();
    // Removing first keeps a single registration if the view enters again.
    EventDispatcher::instance().removeEventListener(listener_.get());
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
}

void ScrollView::onExit() {
    EventDispatcher::instance().removeEventListener(listener_.get());
    // endTouch may start a spring, so stopSpring has to come after it.
    if (tracking_) endTouch(trackedId_);
    stopSpring();
    Node::onExit();
}

void ScrollView::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    Size view = getContentSize();
    renderer.pushClip(toWorld.applyRect(Rect(0, 0, view.width, view.height)));
    renderer.drawChildren(*this, toWorld, opacity);
    if (scrollBar_) drawScrollBar(renderer, toWorld, opacity);
    renderer.popClip();
}

void ScrollView::drawScrollBar(Renderer& renderer, const Affine& toWorld, float opacity) const {
    bool vertical = direction_ == Direction::Vertical;
    Size view = getContentSize(), inner = inner_->getContentSize();
    float viewLength = vertical ? view.height : view.width;
    float innerLength = vertical ? inner.height : inner.width;
    // Leaving when everything fits also means low is below 0 further down, where it is a divisor.
    if (innerLength <= viewLength || opacity <= 0) return;
    float track = viewLength - 2 * kBarMargin;
    // A window of 100 on 400 of content has a track of 96 and a bar of 24. For very long content
    // the minimum keeps the bar visible.
    float length = std::max(kBarMinLength, track * viewLength / innerLength);
    Vec2 p = inner_->getPosition();
    float low = vertical ? lowestPosition().y : lowestPosition().x;
    // How far along the list the window is: 0 at the start (top or left), 1 at the end.
    float along = std::clamp(vertical ? 1 - p.y / low : p.x / low, 0.0f, 1.0f);
    // With those numbers a vertical bar's bottom edge is at 100 - 2 - 24 = 74 at the start and at
    // 2 at the end. The clamp on along holds it on the track during overscroll.
    float start = kBarMargin + along * (track - length);
    Rect bar = vertical ? Rect(view.width - kBarMargin - kBarThickness,
                               view.height - start - length, kBarThickness, length)
                        : Rect(start, kBarMargin, length, kBarThickness);
    Quad q;
    q.pos[0] = toWorld.apply({bar.minX(), bar.minY()});
    q.pos[1] = toWorld.apply({bar.maxX(), bar.minY()});
    q.pos[2] = toWorld.apply({bar.minX(), bar.maxY()});
    q.pos[3] = toWorld.apply({bar.maxX(), bar.maxY()});
    for (auto& uv : q.uv) uv = {0.5f, 0.5f};
    // The colour is premultiplied: r, g and b are scaled by the same alpha that is passed on.
    float a = kBarColor.a * opacity;
    q.color = {kBarColor.r * a, kBarColor.g * a, kBarColor.b * a, a};
    renderer.submitQuads(whitePixel(), &q, 1, BlendFunc{}, ColorMask{});
}

}  // namespace eng
