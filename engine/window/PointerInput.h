#pragma once

#include <functional>
#include <map>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/window/Letterbox.h"

namespace eng {

// The game's touches from a window's pointers: the mouse's left button is finger 0, and each
// touch-screen finger gets the lowest id free when it goes down (the first finger is 0 too, as on
// a phone). Positions are drawable pixels from the top, placed through the letterbox into frame
// pixels; a press on a bar is no touch. Moves and ends of pointers that are not down are dropped.
class PointerInput {
  public:
    using Sink = std::function<void(TouchPhase phase, int id, Vec2 at)>;
    explicit PointerInput(Sink sink) : sink_(std::move(sink)) {}

    void mouseDown(Vec2 drawable, const Letterbox& box);
    void mouseMoved(Vec2 drawable, const Letterbox& box);
    void mouseUp(Vec2 drawable, const Letterbox& box);
    // `finger` is the touch screen's own id.
    void fingerDown(long long finger, Vec2 drawable, const Letterbox& box);
    void fingerMoved(long long finger, Vec2 drawable, const Letterbox& box);
    void fingerUp(long long finger, Vec2 drawable, const Letterbox& box);
    // Ends every touch held, where it last was (something else takes the pointer).
    void letGoOfAll();

  private:
    bool idTaken(int id) const;

    struct Held {
        int id = 0;
        Vec2 at;
    };
    Sink sink_;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    std::map<long long, Held> fingers_;
};

}  // namespace eng
