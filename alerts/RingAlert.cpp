#include "alerts/RingAlert.h"

#include "app/GameState.h"

std::shared_ptr<RingAlert> RingAlert::create() {
    auto layer = std::make_shared<RingAlert>();
    return layer->init() ? layer : nullptr;
}

bool RingAlert::init() {
    if (!eng::Layer::init()) return false;
    setName("webPoster");
    scheduleOnce([this](float) { closePoster(); }, 0, "closePoster");
    return true;
}

void RingAlert::closePoster() {
    // The title poster (201) opens while the title screen's touches are off anyway; only the
    // cached poster of the photo screen (202) has touches to give back.
    if (AlertIndex == 202) RingIndex = 20;
    AlertIndex = 0;
    removeFromParentAndCleanup(true);
}
