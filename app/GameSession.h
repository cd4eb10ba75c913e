#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Trace.h"
#include "engine/Geometry.h"
#include "game/GameState.h"

class AppDelegate;
class DesktopHost;
namespace eng {
class Engine;
class GLView;
class HostCallService;
class Node;
}  // namespace eng

struct GameOptions {
    int width = 768;
    int height = 1024;
    std::string dataDir;        // writable directory; empty: a fresh temporary one
    std::string feed;           // web-service base address; sets the host online
    bool offline = false;       // the host reports no connection even with a feed
    bool parentalGate = false;  // the grown-ups' gate, on top of the compiled setting
    bool openLinks = false;     // web addresses go to the desktop's browser (else only a note)
    uint32_t seed = 1;
    std::string tracePath;    // empty: events are kept in memory only
    std::string resourceDir;  // empty: the built-in resources folder
    bool silentAudio = true;
    // The surface to draw on; empty: a plain view of width x height (nothing is drawn).
    std::shared_ptr<eng::GLView> view;
    // The host's static methods; empty: the desktop stand-in. A run inside a Java VM passes the
    // JNI call service here.
    std::shared_ptr<eng::HostCallService> hostCalls;
    // Puts the shared game state back to its initial values first, so that tests can boot many
    // games in one process. A host that keeps its process between runs, as a phone does, passes
    // false: what it wrote before the run (an ad became available) then stays.
    bool freshProcessState = true;
};

// One run of the game on the engine, driven frame by frame: the desktop window, the headless
// runner, the scenario runner and the test harness all go through it.
class GameSession {
  public:
    explicit GameSession(GameOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Launches the game (the application's start-up sequence). Stored keys may be preset before.
    bool start();
    bool started() const { return started_; }

    static constexpr double kFrame = 1.0 / 60;
    void frame(double dt = kFrame);
    // Advances the virtual clock by whole frames.
    void advance(double seconds);
    double clock() const;

    // Design coordinates to screen pixels, placed as the screen on show places its props
    // (x·sx, y·sy, or on the cooking levels' table).
    eng::Vec2 designPoint(float x, float y) const;
    // The first visible node with this name in the scene on screen (or a pop-up inside it).
    eng::Node* find(const std::string& name) const;
    // Centre of the node's world bounding box; false when no visible node has the name.
    bool centreOf(const std::string& name, eng::Vec2& out) const;

    // Touches by finger id (0 the first finger): each finger that is down keeps its own place,
    // so a second finger can go down, move and lift while the first one holds.
    void tap(eng::Vec2 at, int finger = 0);
    // Taps the node's centre, but only as a finger could: false, with the reason printed and kept
    // in lastTapProblem(), when no visible node has the name, its centre is off the visible
    // screen or another node would take the touch first (TapCheck).
    bool tap(const std::string& name);
    std::string tapProblem(const std::string& name) const;
    const std::string& lastTapProblem() const { return lastTapProblem_; }
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds = 0.5, int finger = 0);
    void down(eng::Vec2 at, int finger = 0);
    void move(eng::Vec2 to, double seconds = 0.5, int finger = 0);
    void up(int finger = 0);
    void key();
    bool hostCalls(const std::string& entryPoint);
    void background();
    void foreground();
    bool gotoScreen(const std::string& operation);
    bool waitNetwork(double timeoutSeconds = 10);
    bool dump(const std::string& path) const;
    std::string dumpJson() const;
    std::string sceneName() const;

    // A screenshot needs a renderer: the executable installs one when it draws.
    void setScreenshotter(std::function<bool(const std::string&)> shoot) {
        shoot_ = std::move(shoot);
    }
    bool shot(const std::string& path);
    // Draws the host's stand-in banner and ads over the game (when something draws).
    void showHostOverlay();

    DesktopHost& host() { return *host_; }
    Trace& trace() { return trace_; }
    const std::string& dataDir() const { return dataDir_; }

    // The game's state in this run (what scenes, pop-ups and the host bridge share).
    GameState& state() { return state_; }

  private:
    GameOptions options_;
    // This run's engine: made first, taken down once the game has left it.
    std::unique_ptr<eng::Engine> engine_;
    GameState state_;
    std::optional<LiveGameState> live_;  // state_ is the live state while it is set
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool started_ = false;
    std::shared_ptr<DesktopHost> host_;
    std::unique_ptr<AppDelegate> app_;
    Trace trace_;
    std::map<int, eng::Vec2> fingers_;  // the fingers down, by id
    std::function<bool(const std::string&)> shoot_;
    std::string lastTapProblem_;
};
