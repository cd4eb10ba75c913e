#pragma once

#include <memory>

#include "engine/Scene.h"

// The more-games list. Until the list itself is built this layer hands control straight back:
// on its first frame it closes (AlertIndex_MoreGame 0, RingIndex 20 when it is the visible list)
// and removes itself, so a scene that opened it gets its touches back.
class RingAlert_MoreGame : public eng::Layer {
public:
    static std::shared_ptr<RingAlert_MoreGame> create();
    bool init() override;

private:
    void closeList();
};
