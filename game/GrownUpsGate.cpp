/*
 * Puts outward actions behind a question: each request goes through before, which runs it, hands
 * it to the installed asker or drops it.
 */
#include "game/GrownUpsGate.h"

#include "engine/Platform.h"
#include "game/RuntimeConfig.h"

namespace {
GrownUpsGate::Asker& asker() {
    static GrownUpsGate::Asker a;
    return a;
}
}  // namespace

void GrownUpsGate::setAsker(Asker a) {
    asker() = std::move(a);
}

bool GrownUpsGate::isOn() {
    return RuntimeConfig::instance().parentalGate;
}

void GrownUpsGate::before(Leave leave) {
    if (!leave) return;
    if (!isOn()) {
        leave();
        return;
    }
    if (!asker()) {
        eng::Platform::instance().log("%s", "GrownUpsGate: no way to ask, nothing leaves the game");
        return;
    }
    asker()(std::move(leave));
}

void GrownUpsGate::openURL(const std::string& url) {
    // The address is captured by value because the answer may come after the caller's string is
    // gone.
    before([url] { eng::Platform::instance().openURL(url); });
}
