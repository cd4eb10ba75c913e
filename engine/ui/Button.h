#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

// A push button with one picture. It clicks when a touch that began on it ends on it. While
// pressed it grows by its zoom scale (0 by default: it stays still).
class Button : public Node {
  public:
    using ClickCallback = std::function<void(Button*)>;
    static constexpr float kZoomSeconds = 0.05f;

    // Null when the picture cannot be loaded.
    static std::shared_ptr<Button> create(const std::string& normalFile);
    Button();
    bool initWithFile(const std::string& normalFile);

    // Changes the picture; the content size follows. A missing file keeps the old picture.
    bool loadTextureNormal(const std::string& file);
    const std::string& getNormalFile() const;

    void addClickEventListener(ClickCallback callback) { onClick_ = std::move(callback); }
    // The pressed button is drawn at scale·(1 + zoom).
    void setZoomScale(float zoom) { zoom_ = zoom; }
    float getZoomScale() const { return zoom_; }
    // A button without touch ignores the finger (a badge drawn over another button).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Pressed with the finger still on it.
    bool isHighlighted() const { return pressed_ && fingerOn_; }

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override { return getNormalFile(); }

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    bool hit(Vec2 world) const;
    void setFingerOn(bool on);
    void cancelPress();
    void zoomIn();
    void zoomOut();

    std::shared_ptr<Sprite> picture_;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    ClickCallback onClick_;
    float zoom_ = 0;
    bool touchEnabled_ = true;
    bool enabled_ = true;

    bool pressed_ = false;
    bool fingerOn_ = false;
    int touchId_ = -1;
    float restScaleX_ = 1, restScaleY_ = 1;
    bool zoomed_ = false;
};

}  // namespace eng
