#include "alerts/RingAlert_MoreGame.h"

#include "app/GameState.h"

std::shared_ptr<RingAlert_MoreGame> RingAlert_MoreGame::create() {
    auto layer = std::make_shared<RingAlert_MoreGame>();
    return layer->init() ? layer : nullptr;
}

bool RingAlert_MoreGame::init() {
    if (!eng::Layer::init()) return false;
    setName("moreGamesList");
    scheduleOnce([this](float) { closeList(); }, 0, "closeList");
    return true;
}

void RingAlert_MoreGame::closeList() {
    AlertIndex_MoreGame = 0;
    // The hidden preloader (scaled to 0 by the title screen) gives nothing back; the list does.
    if (getScale() != 0) RingIndex = 20;
    removeFromParentAndCleanup(true);
}
