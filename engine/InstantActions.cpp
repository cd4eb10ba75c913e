#include "engine/InstantActions.h"

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

void Show::perform() {
    if (target_) target_->setVisible(true);
}

void Hide::perform() {
    if (target_) target_->setVisible(false);
}

void FlipX::perform() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
}

void Place::perform() {
    if (target_) target_->setPosition(position_);
}

void RemoveSelf::perform() {
    if (!target_) return;
    // Keep the node alive until this step has returned to its sequence.
    auto keep = target_->sharedFromThis();
    target_->removeFromParentAndCleanup(true);
}

void CallFunc::perform() {
    if (!fn_) return;
    auto fn = fn_;  // the call may stop and free this action
    fn();
}

}  // namespace eng
