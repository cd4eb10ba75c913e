/*
 * Turns mouse and finger events into touches with small ids, keeping for each held pointer its id
 * and last position. A press opens a touch only on the picture, while moves and releases of a held
 * pointer are accepted anywhere and held at the picture's edge.
 */
#include "engine/window/PointerInput.h"

#include <algorithm>

namespace eng {

bool PointerInput::idTaken(int id) const {
    if (mouseDown_ && id == 0) return true;
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second.id == id; });
}

void PointerInput::mouseDown(Vec2 drawable, const Letterbox& box) {
    // Id 0 may already belong to a finger, and then the mouse press is dropped.
    if (mouseDown_ || idTaken(0) || !box.contains(drawable)) return;
    mouseDown_ = true;
    mouseAt_ = box.toFrame(drawable);
    sink_(TouchPhase::Began, 0, mouseAt_);
}

void PointerInput::mouseMoved(Vec2 drawable, const Letterbox& box) {
    if (!mouseDown_) return;
    mouseAt_ = box.toFrame(drawable);
    sink_(TouchPhase::Moved, 0, mouseAt_);
}

void PointerInput::mouseUp(Vec2 drawable, const Letterbox& box) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    sink_(TouchPhase::Ended, 0, box.toFrame(drawable));
}

void PointerInput::fingerDown(long long finger, Vec2 drawable, const Letterbox& box) {
    if (fingers_.count(finger) || !box.contains(drawable)) return;
    // With ids 0 and 1 held and 0 lifted, the next finger gets 0 again while the other keeps 1.
    int id = 0;
    while (idTaken(id)) ++id;
    Vec2 at = box.toFrame(drawable);
    fingers_[finger] = {id, at};
    sink_(TouchPhase::Began, id, at);
}

void PointerInput::fingerMoved(long long finger, Vec2 drawable, const Letterbox& box) {
    auto held = fingers_.find(finger);
    if (held == fingers_.end()) return;
    held->second.at = box.toFrame(drawable);
    sink_(TouchPhase::Moved, held->second.id, held->second.at);
}

void PointerInput::fingerUp(long long finger, Vec2 drawable, const Letterbox& box) {
    auto held = fingers_.find(finger);
    if (held == fingers_.end()) return;
    // The id is copied because erasing invalidates held. Erasing before the sink runs means a call
    // back into letGoOfAll does not end this touch twice.
    int id = held->second.id;
    fingers_.erase(held);
    sink_(TouchPhase::Ended, id, box.toFrame(drawable));
}

void PointerInput::letGoOfAll() {
    // Once let go, a pointer's later moves and release find nothing held and are dropped, so each
    // touch ends once.
    if (mouseDown_) sink_(TouchPhase::Ended, 0, mouseAt_);
    mouseDown_ = false;
    for (auto& [finger, held] : fingers_) sink_(TouchPhase::Ended, held.id, held.at);
    fingers_.clear();
}

}  // namespace eng
