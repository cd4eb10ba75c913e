/*
 * Runs frames over one running scene and at most one pending in next_. While a scene is running, a
 * request only parks its successor; applySceneChanges() swaps it in once input, posted work,
 * scheduler and actions have had their turn in tick(). A transition is itself the running scene
 * until finishTransition() puts its incoming scene in its place.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/Engine.h"
#include "engine/GLView.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"

namespace eng {

Director* Director::getInstance() {
    return &Engine::current().director();
}

Director::Director(Engine& engine) : engine_(engine) {}

void Director::setOpenGLView(std::shared_ptr<GLView> view) {
    view_ = std::move(view);
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getFrameSize() : Size(768, 1024);
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

Scene* Director::getCurrentScene() const {
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) return t->inScene();
    return running_.get();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    rememberTextureClear();
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    setRunning(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    rememberTextureClear();
    if (!running_) {
        setRunning(std::move(scene));
        return;
    }
    // A later request before the swap overwrites this one, whose scene then never enters.
    next_ = std::move(scene);
}

void Director::setRunning(std::shared_ptr<Scene> scene) {
    if (running_) {
        if (running_->isRunning()) running_->onExit();
        running_->cleanup();
    }
    running_ = std::move(scene);
    repeatTextureClear();
    if (!running_) return;
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
        (void)t;
        return;  // begun by the caller
    }
    engine_.events().setRoot(running_.get());
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    Observer::emit("scene", {{"name", running_->getName()}});
}

void Director::finishTransition() {
    auto* t = dynamic_cast<TransitionScene*>(running_.get());
    if (!t) return;
    auto keep = running_;
    auto in = t->takeInScene();
    t->end();
    running_ = in;
    repeatTextureClear();
    // The scene that went out may have left pictures to drop with it.
    engine_.textures().dropMarkedUnused();
    engine_.events().setRoot(running_.get());
    // Input was switched off when the transition began.
    engine_.events().setEnabled(true);
    if (running_) {
        running_->onEnterTransitionDidFinish();
        Observer::emit("scene", {{"name", running_->getName()}});
    }
}

// A scene change whose caller cleared the texture cache just before (in the same frame) clears
// it again once the outgoing scene has been released, so that scene's pictures stop holding
// memory until the next change. A change that kept the cache (the photo screen) keeps it.
void Director::rememberTextureClear() {
    // If the count was 3 at the start of the frame and is 4 now, the cache was cleared in this
    // frame. Plain assignment lets the latest request decide.
    clearAfterRelease_ = engine_.textures().clearCount() != clearsAtFrameStart_;
}

void Director::repeatTextureClear() {
    if (!clearAfterRelease_) return;
    clearAfterRelease_ = false;
    engine_.textures().removeUnusedTextures();
}

void Director::applySceneChanges(double dt) {
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
        t->advance(dt);
        if (t->finished()) finishTransition();
    }
    if (!next_) return;
    // next_ is emptied before the swap, so a scene that calls replaceScene() from its onEnter()
    // parks the successor there for the next frame.
    auto next = std::move(next_);
    next_.reset();
    // A transition still under way is cut short, making its incoming scene the one that goes out
    // next.
    if (isInTransition()) finishTransition();
    if (auto t = std::dynamic_pointer_cast<TransitionScene>(next)) {
        auto out = running_;
        // Set directly, not through setRunning(), which would exit and clean up the outgoing scene
        // that the transition is about to be given. A remembered texture clear stays pending until
        // finishTransition().
        running_ = t;
        engine_.events().setEnabled(false);
        engine_.events().setRoot(nullptr);
        t->begin(out);
        return;
    }
    setRunning(std::move(next));
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
    input_.push_back({false, phase, id, location, false, KeyCode::Other});
}

void Director::queueKey(bool pressed, KeyCode key) {
    input_.push_back({true, TouchPhase::Began, 0, {}, pressed, key});
}

void Director::deliverInput() {
    // Handlers may queue more input while the batch is delivered; it lands in the emptied input_
    // and waits for the next tick.
    auto batch = std::move(input_);
    input_.clear();
    for (auto& e : batch) {
        if (e.isKey)
            engine_.events().dispatchKey(e.pressed, e.key);
        else
            engine_.events().dispatchTouch(e.phase, e.id, e.location);
    }
}

void Director::tick(double dt) {
    // While stopped, only posted work runs: the clock, frame count and scenes stand still, and
    // queued input waits for startAnimation().
    if (!animating_) {
        MainQueue::instance().runPending();
        return;
    }
    // The clock reads the end of the frame being run, so what happens in it is stamped with
    // the time it has reached.
    totalTime_ += dt;
    ++frames_;
    // Noted before any handler runs, so a clear made by an input handler or posted work counts as
    // made in this frame.
    clearsAtFrameStart_ = engine_.textures().clearCount();
    deliverInput();
    MainQueue::instance().runPending();
    // Pausing holds back only these two; input, scene changes, a transition's progress and drawing
    // go on.
    if (!paused_) {
        engine_.scheduler().update(dt);
        engine_.actions().update(dt);
    }
    applySceneChanges(dt);
    drawFrame();
}

void Director::drawFrame() {
    if (drawer_) drawer_->drawFrame(running_.get());
}

void Director::reset() {
    next_.reset();
    overlay_.reset();
    if (running_) {
        if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
            if (t->inScene()) t->inScene()->cleanup();
            t->end();
        }
        if (running_->isRunning()) running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    input_.clear();
    clearAfterRelease_ = false;
    // Emptied after the scenes have left, so that whatever their exit handlers scheduled or
    // started goes too.
    engine_.scheduler().clear();
    engine_.actions().clear();
    engine_.events().clear();
    engine_.events().setRoot(nullptr);
    // A reset in the middle of a transition would otherwise leave input off for the next scene.
    engine_.events().setEnabled(true);
    totalTime_ = 0;
    frames_ = 0;
    animating_ = true;
    paused_ = false;
    ended_ = false;
}

}  // namespace eng
