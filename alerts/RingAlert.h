#pragma once

#include <memory>

#include "engine/Scene.h"

// The web poster pop-up (title poster, cached poster). Until the poster itself is built this
// layer closes on its first frame (AlertIndex 0, RingIndex 20 for the photo screen's poster)
// and removes itself.
class RingAlert : public eng::Layer {
public:
    static std::shared_ptr<RingAlert> create();
    bool init() override;

private:
    void closePoster();
};
