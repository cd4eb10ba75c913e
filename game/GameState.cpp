#include "game/GameState.h"

namespace {
// What the last run left (before the first: the defaults, as when the library is loaded).
GameState& leftByLastRun() {
    static GameState state;
    return state;
}

GameState* liveState = nullptr;
}  // namespace

GameState& GameState::live() {
    return liveState ? *liveState : leftByLastRun();
}

LiveGameState::LiveGameState(GameState& state, bool fresh) : state_(state) {
    state_ = fresh ? GameState{} : std::move(leftByLastRun());
    leftByLastRun() = GameState{};
    liveState = &state_;
}

LiveGameState::~LiveGameState() {
    leftByLastRun() = std::move(state_);
    if (liveState == &state_) liveState = nullptr;
}

void HostFlags::reset() {
    isAvail = false;
    IsBannerShow = false;
}

HostFlags& HostFlags::process() {
    static HostFlags flags;
    return flags;
}
