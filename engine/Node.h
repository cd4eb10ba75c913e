#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Action;
class Engine;
class Renderer;

// The scene graph's element. Parents own their children (shared_ptr); a child knows its parent
// by a plain pointer. Coordinates: origin bottom-left, y up; rotation in degrees, clockwise.
class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    virtual bool init() { return true; }

    // Transform.
    virtual void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    virtual void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }

    // Look.
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(unsigned char o) { opacity_ = o; }
    unsigned char getOpacity() const { return opacity_; }
    // Opacity as drawn: the node's own, times its parent's displayed opacity when the parent
    // cascades. A node's opacity reaches its children only when it asks for it (menus and their
    // items do), so an invisible hit area can still carry a badge that is seen.
    float getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // What this node passes down to its children when it is drawn at `drawnOpacity`.
    float opacityForChildren(float drawnOpacity) const {
        return cascadeOpacity_ ? drawnOpacity : 1.0f;
    }
    void setColor(Color4B c) { color_ = c; }
    Color4B getColor() const { return color_; }

    // Ordering, identity.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Creation order among siblings of equal z (set when added).
    unsigned long long getOrderOfArrival() const { return arrival_; }

    // Tree.
    Node* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    // Children sorted by local z, equal orders in the order they were added.
    std::vector<Node*> sortedChildren() const;
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int z);
    void addChild(std::shared_ptr<Node> child, int z, int tag);
    void addChild(std::shared_ptr<Node> child, int z, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // Depth-first search through all descendants (not this node).
    Node* findDescendantByName(const std::string& name) const;
    void forEachDescendant(const std::function<void(Node*)>& visit);
    std::shared_ptr<Node> sharedFromThis() { return shared_from_this(); }

    // Space conversions.
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    // Node space with the anchor point as origin.
    Vec2 convertToNodeSpaceAR(Vec2 world) const {
        return convertToNodeSpace(world) - getAnchorPointInPoints();
    }
    Vec2 convertToWorldSpaceAR(Vec2 local) const {
        return convertToWorldSpace(local + getAnchorPointInPoints());
    }
    // The axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect getBoundingBox() const;
    // The same box in world space.
    Rect getWorldBoundingBox() const;

    // Actions.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    // Every running action jumps to its end now (see ActionManager::finishAllActionsFromTarget).
    void finishAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    int getNumberOfRunningActions() const;
    int getNumberOfRunningActionsByTag(int tag) const;

    // Scheduling. Keys name a callback per node; scheduling a key again replaces it.
    virtual void update(float /*dt*/) {}
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Life cycle: a node runs while it is in the running scene's tree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and all its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The engine this node lives in: its scene's, or the one of the run on now while it is in no
    // scene. Its actions and schedules go there.
    Engine& engine() const;

    // Drawing: the renderer calls draw() with the node-to-world transform and displayed opacity.
    virtual void draw(Renderer& /*renderer*/, const Affine& /*toWorld*/, float /*opacity*/) {}
    // A node that draws its children itself (render targets, grids, clippers) says so.
    virtual bool drawsOwnChildren() const { return false; }
    // For dumps and tests: what the node shows (a picture name, a text), if anything.
    virtual std::string describeContent() const { return {}; }

  protected:
    virtual void childrenChanged() {}
    // A scene answers with the engine it was made in; any other root with none.
    virtual Engine* sceneEngine() const { return nullptr; }

  private:
    void insertChild(std::shared_ptr<Node> child, int z);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_;
    Size contentSize_;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color4B color_;
    int localZ_ = 0;
    float globalZ_ = 0;
    int tag_ = -1;
    std::string name_;
    unsigned long long arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    bool running_ = false;
};

}  // namespace eng
