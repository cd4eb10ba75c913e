#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "hosts/desktop/DesktopHost.h"

// Boots the real game headless (no GL) with a temporary writable directory, the desktop host and
// a virtual clock of 1/60 s frames.
class Harness {
  public:
    explicit Harness(GameOptions options = {});
    GameSession& game() { return *session_; }
    GameSession* operator->() { return session_.get(); }

    // Starts and lets the title screen settle for `seconds`.
    void start(double seconds = 0.1);
    // Effects and music calls seen so far, e.g. count("effect", "play", "button.mp3").
    int soundCount(const std::string& kind, const std::string& action,
                   const std::string& file = "") const;
    int hostCount(const std::string& method) const;
    std::vector<std::string> storedKeysWritten() const;
    std::vector<std::string> urlsOpened() const;
    // Goes straight to a scene and lets its fade finish.
    void enter(const std::string& operation);
    bool isShown(const std::string& name) const { return session_->find(name) != nullptr; }
    // In the decoration scene: chooses the second (free) item of each of the five lists in turn
    // and lets the last one settle. Returns the first tap that did not land, or "" when all did.
    std::string decorateWithOneOfEach();

  private:
    std::unique_ptr<GameSession> session_;
};

// The layer of the scene on screen (each screen is one layer in its scene), as T; null when
// there is none or it is not a T.
template <class T = eng::Node>
T* screenLayer() {
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front().get());
}
