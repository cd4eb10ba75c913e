/*
 * Moves a session forward by taps, screen changes and virtual time, and reads what came of it from
 * the session's trace and its host's call counts.
 */
#include "support/Harness.h"

#include "hosts/desktop/DesktopHost.h"

Harness::Harness(GameOptions options)
    : session_(std::make_unique<GameSession>(std::move(options))) {}

void Harness::start(double seconds) {
    session_->start();
    session_->advance(seconds);
}

int Harness::soundCount(const std::string& kind, const std::string& action,
                        const std::string& file) const {
    int n = 0;
    // An empty `file` counts the events for any file.
    for (const auto& e : session_->trace().eventsOf("sound"))
        if (e.field("kind") == kind && e.field("action") == action &&
            (file.empty() || e.field("file") == file))
            ++n;
    return n;
}

int Harness::hostCount(const std::string& method) const {
    return session_->host().callCount(method);
}

// One entry for each store event in the trace, so a key written twice is listed twice.
std::vector<std::string> Harness::storedKeysWritten() const {
    std::vector<std::string> keys;
    for (const auto& e : session_->trace().eventsOf("store")) keys.push_back(e.field("key"));
    return keys;
}

std::vector<std::string> Harness::urlsOpened() const {
    std::vector<std::string> urls;
    for (const auto& e : session_->trace().eventsOf("url")) urls.push_back(e.field("url"));
    return urls;
}

void Harness::enter(const std::string& operation) {
    session_->gotoScreen(operation);
    session_->advance(0.6);
}

std::string Harness::decorateWithOneOfEach() {
    const char* const buttons[] = {"syrupButton", "candyButton", "fruitButton", "snacksButton",
                                   "juiceButton"};
    // c numbers the lists from 1, so the button is at c - 1 and the item is c * 100 + 2: round 3
    // taps fruitButton, then item302. A tap that fails ends the run there, with the later lists
    // untouched.
    for (int c = 1; c <= 5; ++c) {
        if (!session_->tap(buttons[c - 1])) return buttons[c - 1];
        if (c == 1) session_->advance(1.0);  // the item grid comes down
        std::string item = "item" + std::to_string(c * 100 + 2);
        if (!session_->tap(item)) return item;
        session_->advance(1.1);
    }
    session_->advance(2.0);
    return "";
}
