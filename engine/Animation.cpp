/*
 * Plays a list of textures on a sprite by turning an interval action's progress into a picture
 * index. Starting remembers the sprite's texture; reaching the end or stopping puts it back if the
 * animation asks for that. Pictures are read from the shared animation at each update, but the
 * duration is fixed on construction.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace eng {

std::shared_ptr<Animation> Animation::create() {
    return std::make_shared<Animation>();
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    if (auto tex = TextureCache::instance().addImage(file)) frames_.push_back(std::move(tex));
}

void Animation::addFrame(std::shared_ptr<Texture> texture) {
    if (texture) frames_.push_back(std::move(texture));
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    return animation ? std::make_shared<Animate>(std::move(animation)) : nullptr;
}

// The base is initialised first, so the duration is read before the pointer is moved away. The
// animation must not be null, which create checks.
Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(animation->getDuration()), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) original_ = s->getTexture();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->frames();
    if (!sprite || frames.empty()) return;
    int n = static_cast<int>(frames.size());
    int total = n * static_cast<int>(std::max(1u, animation_->getLoops()));
    // t is a float ratio of summed 1/60 s frames: without a little slack a picture due at, say,
    // 0.1 s would only appear a frame later.
    int unit = static_cast<int>(std::floor(t * total + 1e-4f));
    // With 3 pictures and 2 loops, total is 6: t = 0.5 gives unit 3 and picture 0 again, while t =
    // 1 gives 6, held at 5, so picture 2 stays.
    int index = std::min(total - 1, unit) % n;
    if (index != shown_) {
        sprite->setTexture(frames[index]);
        shown_ = index;
    }
    if (t >= 1.0f && animation_->getRestoreOriginalFrame() && original_)
        sprite->setTexture(original_);
}

void Animate::stop() {
    if (animation_->getRestoreOriginalFrame() && original_)
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setTexture(original_);
    // Comes last because the base clears target_, which the restore needs.
    ActionInterval::stop();
}

}  // namespace eng
