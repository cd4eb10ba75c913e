/*
 * Times a scene change and holds both scenes. begin takes the old scene and enters the new one,
 * elapsed time then drives progress and finished, and end exits and releases the old scene.
 */
#include "engine/TransitionScene.h"

#include <algorithm>

namespace eng {

TransitionScene::TransitionScene(Kind kind, float duration, std::shared_ptr<Scene> in)
    : kind_(kind), duration_(duration), in_(std::move(in)) {
    Scene::init();
    if (in_) setName(in_->getName());
}

float TransitionScene::progress() const {
    // Without a positive duration the change counts as complete, which also avoids dividing by
    // zero.
    if (duration_ <= 0) return 1;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::begin(std::shared_ptr<Scene> out) {
    out_ = std::move(out);
    elapsed_ = 0;
    onEnter();
    if (in_) in_->onEnter();
}

bool TransitionScene::finished() const {
    // The tolerance accepts a sum of frame times that rounding leaves just short of the duration.
    return elapsed_ >= duration_ - 1e-6;
}

void TransitionScene::end() {
    onExit();
    if (out_) {
        // An old scene that has already exited is only cleaned up.
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
        out_.reset();
    }
}

std::shared_ptr<TransitionScene> TransitionFade::create(float duration, std::shared_ptr<Scene> s) {
    if (!s) return nullptr;
    return std::make_shared<TransitionScene>(TransitionScene::Kind::Fade, duration, std::move(s));
}

std::shared_ptr<TransitionScene> TransitionMoveInT::create(float duration,
                                                           std::shared_ptr<Scene> s) {
    if (!s) return nullptr;
    return std::make_shared<TransitionScene>(TransitionScene::Kind::MoveInFromTop, duration,
                                             std::move(s));
}

}  // namespace eng
