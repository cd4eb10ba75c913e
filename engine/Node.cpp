/*
 * Keeps the tree of nodes and turns each node's position, scale, rotation and anchor into
 * transforms that chain up to the root. A child added to a running parent is entered at once; a
 * removed one is exited, cleaned up if asked, and only then unlinked. Actions and timed callbacks
 * are not stored here: they go, with the node as their target, to the managers of the engine found
 * through the root.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ActionManager.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"

namespace eng {
namespace {
// One counter for all parents, so a child that is added again sorts behind its siblings of equal
// z.
unsigned long long nextArrival = 1;
// Shares the node's key space: scheduling another callback under this key replaces the per-frame
// update.
constexpr const char* kUpdateKey = "__update";
}  // namespace

std::shared_ptr<Node> Node::create() {
    auto n = std::make_shared<Node>();
    return n->init() ? n : nullptr;
}

Node::Node() = default;

// Children held elsewhere can outlive this node, so their plain parent pointers are cleared.
Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
    ActionManager::instance().removeAllActionsFromTarget(this);
    Scheduler::instance().unscheduleAllForTarget(this);
    EventDispatcher::instance().removeEventListenersForTarget(this);
}

// Looked up on each call rather than stored, so the answer follows the node when it moves to
// another tree.
Engine& Node::engine() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    if (Engine* own = root->sceneEngine()) return *own;
    return Engine::current();
}

float Node::getDisplayedOpacity() const {
    float o = opacity_ / 255.0f;
    // The climb ends at the first parent that does not cascade, even if nodes above it do. A node
    // at 128 under a cascading parent at 128 shows at about 0.25.
    for (Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o *= p->opacity_ / 255.0f;
    return o;
}

void Node::setLocalZOrder(int z) {
    // The arrival number stays, so among its new equals the node is still placed by when it was
    // added. Nothing needs marking, as sortedChildren() sorts afresh on each call.
    localZ_ = z;
}

// Sorts a separate list and leaves children_ in the order of adding. Children A, B, C with z 0,
// -1, 0 come out as B, A, C. The plain pointers do not keep the children alive.
std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    return out;
}

void Node::addChild(std::shared_ptr<Node> child) {
    // Null is tested here because localZ_ is read before insertChild() can make its own check.
    if (child) insertChild(child, child->localZ_);
}

void Node::addChild(std::shared_ptr<Node> child, int z) {
    insertChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag) {
    if (!child) return;
    // Set before the insertion, so childrenChanged() and onEnter() can already find the child by
    // its tag.
    child->tag_ = tag;
    insertChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(std::move(child), z);
}

void Node::insertChild(std::shared_ptr<Node> child, int z) {
    if (!child || child.get() == this) return;
    // The parameter's own reference keeps the child alive while the old parent lets go. Without
    // cleanup, its actions and schedules survive the move.
    if (child->parent_) child->removeFromParentAndCleanup(false);
    child->localZ_ = z;
    child->arrival_ = nextArrival++;
    child->parent_ = this;
    children_.push_back(child);
    childrenChanged();
    // The child is linked by now, so its onEnter() can reach its parent. Under a parent that is
    // not running it waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    // Keeps the child alive to the end of this method, even if the list held the last other
    // reference.
    std::shared_ptr<Node> keep = children_[index];
    // Exit and cleanup must come before parent_ is cleared: engine() climbs through it, and a
    // child already unlinked would look for its actions in Engine::current().
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    keep->parent_ = nullptr;
    // The exit handlers may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    childrenChanged();
}

// A pointer that is not a direct child is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Reads the list anew after each removal, so children added by exit handlers are removed too.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

// The first match in order of adding wins, whatever its z. Tags start at -1, so asking for -1
// finds the first child without a tag.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a later direct child.
        if (Node* n = c->findDescendantByName(name)) return n;
    }
    return nullptr;
}

void Node::forEachDescendant(const std::function<void(Node*)>& visit) {
    // The copied pointers let visit() add or remove children during the walk; a child removed
    // meanwhile is still visited.
    auto copy = children_;
    for (auto& c : copy) {
        visit(c.get());
        c->forEachDescendant(visit);
    }
}

Affine Node::getNodeToParentTransform() const {
    // Scale and rotate about the anchor point, which lands on the position.
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;  // clockwise positive
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // A 100 x 50 node with anchor (0.5, 0.5), scale 2, no rotation and position (10, 10) gets tx =
    // 10 - 2 * 50 = -90 and ty = 10 - 2 * 25 = -40, which puts its middle (50, 25) on (10, 10).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Parents multiply from the left, so a point passes through the node's own transform first and
    // the root's last.
    for (Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    // Taken before the move empties `action`. The caller gets a plain pointer that does not keep
    // the action alive.
    Action* raw = action.get();
    engine().actions().addAction(std::move(action), this);
    return raw;
}

void Node::stopAllActions() {
    engine().actions().removeAllActionsFromTarget(this);
}
void Node::finishAllActions() {
    engine().actions().finishAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    engine().actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    engine().actions().removeActionByTag(tag, this);
}
int Node::getNumberOfRunningActions() const {
    return engine().actions().numberOfRunningActions(this);
}
int Node::getNumberOfRunningActionsByTag(int tag) const {
    return engine().actions().numberOfRunningActionsByTag(this, tag);
}

void Node::scheduleUpdate() {
    // The callback holds a plain `this`, so the entry must be gone before the node is.
    engine().scheduler().schedule(this, kUpdateKey, [this](float dt) { update(dt); },
                                   {.perFrame = true});
}

void Node::unscheduleUpdate() {
    engine().scheduler().unschedule(this, kUpdateKey);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    engine().scheduler().schedule(this, key, std::move(callback));
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    engine().scheduler().schedule(this, key, std::move(callback), {.interval = interval});
}

// With `limited` set the repeat count applies: repeat 2 gives three calls.
void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    engine().scheduler().schedule(
        this, key, std::move(callback),
        {.interval = interval, .repeat = repeat, .delay = delay, .limited = true});
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A limited entry fires repeat + 1 times: repeat 0 is once.
    engine().scheduler().schedule(this, key, std::move(callback),
                                   {.delay = delay, .limited = true});
}

void Node::unschedule(const std::string& key) {
    engine().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return engine().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    engine().scheduler().unscheduleAllForTarget(this);
}

void Node::onEnter() {
    // Set before the children are entered: a child added by a handler then enters through
    // insertChild(), and the test below keeps it from entering twice. The parent test skips
    // children taken away meanwhile.
    running_ = true;
    auto copy = children_;
    for (auto& c : copy)
        if (!c->running_ && c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Cleared first, so a child added by an exit handler is not entered.
    running_ = false;
    auto copy = children_;
    for (auto& c : copy)
        if (c->running_) c->onExit();
}

// Descendants are reached through each child's virtual cleanup(), so an override must call this
// one. Tree links and running_ stay as they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    engine().events().removeEventListenersForTarget(this);
    auto copy = children_;
    for (auto& c : copy) c->cleanup();
}

}  // namespace eng
