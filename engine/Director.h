#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Touch.h"

namespace eng {

class Engine;
class GLView;
class Node;
class Scene;
class TransitionScene;

// Draws a frame of the running scene; the renderer implements it.
class FrameDrawer {
  public:
    virtual ~FrameDrawer() = default;
    virtual void drawFrame(Scene* running) = 0;
    // The frame loop stops (the app goes to the background): the GL context may go with it.
    virtual void drawingStops() {}
    // True when the last drawFrame drew nothing, the frame being the one the screen holds.
    virtual bool lastFrameRepeated() const { return false; }
    // The next frame is drawn whatever it holds (the window lost or moved its picture).
    virtual void redrawNextFrame() {}
};

// Runs the game one frame at a time. tick(dt) does, in order: queued input, the main-thread queue,
// the scheduler, the actions, scene changes, then drawing. Scene replacements asked for during a
// frame take effect at its end, so no handler ever runs on a released scene.
class Director {
  public:
    // The director of the run on now (Engine::current()).
    static Director* getInstance();
    // Runs the scheduler, actions, dispatcher and texture cache of this engine.
    explicit Director(Engine& engine);
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setOpenGLView(std::shared_ptr<GLView> view);
    GLView* getOpenGLView() const { return view_.get(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return getVisibleSize(); }

    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const;
    // The scene being shown: the running one, or the one a transition is bringing in.
    Scene* getCurrentScene() const;
    bool isInTransition() const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void stopAnimation() {
        animating_ = false;
        if (drawer_) drawer_->drawingStops();
    }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // Input is queued and delivered at the start of the next tick.
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    void queueKey(bool pressed, KeyCode key);

    void tick(double dt);
    double getTotalTime() const { return totalTime_; }
    unsigned long long getTotalFrames() const { return frames_; }
    // Drawn over every scene (the desktop host's stand-in banners and ads); not part of any scene.
    void setOverlay(std::shared_ptr<Node> overlay) { overlay_ = std::move(overlay); }
    Node* getOverlay() const { return overlay_.get(); }
    void setFrameDrawer(FrameDrawer* drawer) { drawer_ = drawer; }
    FrameDrawer* getFrameDrawer() const { return drawer_; }
    void drawFrame();

    // Drops every scene, action, schedule, listener and queued input; the clock restarts. Work
    // posted to the main queue is kept: it belongs to whoever posted it (a host call that comes
    // before the first frame must still take effect).
    void reset();

  private:
    struct QueuedInput {
        bool isKey;
        TouchPhase phase;
        int id;
        Vec2 location;
        bool pressed;
        KeyCode key;
    };
    void deliverInput();
    void applySceneChanges(double dt);
    void setRunning(std::shared_ptr<Scene> scene);
    void finishTransition();
    void rememberTextureClear();
    void repeatTextureClear();

    Engine& engine_;
    std::shared_ptr<GLView> view_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    std::shared_ptr<Node> overlay_;
    std::vector<QueuedInput> input_;
    double interval_ = 1.0 / 60;
    double totalTime_ = 0;
    unsigned long long frames_ = 0;
    long clearsAtFrameStart_ = 0;
    bool clearAfterRelease_ = false;
    bool displayStats_ = false;
    bool animating_ = true;
    bool paused_ = false;
    bool ended_ = false;
    // The screen's renderer outlives the runs (it belongs to the surface): installed before a
    // run or during one, it draws every run until it is taken away.
    static inline FrameDrawer* drawer_ = nullptr;
};

}  // namespace eng
