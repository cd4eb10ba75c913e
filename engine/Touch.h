/*
 * Follows a finger through three points that start out equal; moveTo shifts the current point into
 * the previous one, so getDelta covers only the latest move, and the start point stays fixed.
 */
#pragma once

#include "engine/Geometry.h"

namespace eng {

// One finger, in world coordinates (origin bottom-left, y up).
class Touch {
  public:
    Touch(int id, Vec2 location)
        : id_(id), start_(location), previous_(location), location_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

  private:
    int id_;
    Vec2 start_, previous_, location_;
};

enum class KeyCode { Back, Escape, Backspace, Menu, Other };

}  // namespace eng
