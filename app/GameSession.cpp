#include "app/GameSession.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/AppDelegate.h"
#include "app/SceneTable.h"
#include "app/TapCheck.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/HttpClient.h"
#include "engine/JsonString.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"
#include "engine/PictureWriter.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Store.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/GameState.h"
#include "game/NativeEntryPoints.h"
#include "game/RuntimeConfig.h"
#include "game/ScreenManager.h"
#include "game/Settings.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/HostOverlay.h"
#include "scenes/common/GameScene.h"

#ifndef PANCAKE_RESOURCES
// Used when the build defines no folder of its own; a resourceDir in the options goes before
// either.
#define PANCAKE_RESOURCES "resources"
#endif

namespace {
std::string makeTemporaryDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pancake-XXXXXX").string();
    // mkdtemp creates the folder and writes its letters over the six X's in the string's own
    // buffer, so the pattern is the real path afterwards.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A node's own flag is not enough: a visible child of a hidden parent is not on screen, so the
// whole chain up to the root is checked.
bool visibleInTree(const eng::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Searches depth first, testing each child before what lies below it, so the first visible match
// wins when names repeat. The root's own name is not tested.
eng::Node* findVisible(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (auto* child : root->sortedChildren()) {
        if (child->getName() == name && visibleInTree(child)) return child;
        if (auto* n = findVisible(child, name)) return n;
    }
    return nullptr;
}

// Built on the first call and kept for the process; gotoScreen looks its names up here.
const std::map<std::string, std::function<void()>>& screenOperations() {
    static const std::map<std::string, std::function<void()>> ops = {
        {"onSplash", ScreenManager::onSplash},
        {"onPancake_Level1", ScreenManager::onPancake_Level1},
        {"onPancake_Level2", ScreenManager::onPancake_Level2},
        {"onDecoration", ScreenManager::onDecoration},
        {"onLastScreen", ScreenManager::onLastScreen},
    };
    return ops;
}
}  // namespace

GameSession::GameSession(GameOptions options) : options_(std::move(options)) {
    auto* director = eng::Director::getInstance();
    director->reset();
    SceneTable::install();
    if (options_.freshProcessState) resetGameState();
    eng::TextureCache::instance().removeAll();

    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTemporaryDir();
        ownsDataDir_ = true;
    }
    auto& files = eng::FileUtils::instance();
    files.setResourceDir(options_.resourceDir.empty() ? PANCAKE_RESOURCES : options_.resourceDir);
    files.setWritableDir(dataDir_);
    // From here on every path in it is absolute, so none is ever looked up among the resources.
    if (!dataDir_.empty()) {
        dataDir_ = files.getWritablePath();
        dataDir_.pop_back();
    }
    eng::Store::instance().open(dataDir_);

    auto& config = RuntimeConfig::instance();
    config.webServiceHost = options_.feed.empty() ? Settings::kWebServiceHost : options_.feed;
    config.online = !options_.feed.empty() && !options_.offline;
    config.parentalGate = Settings::kParentalGate || options_.parentalGate;

    host_ = std::make_shared<DesktopHost>();
    host_->setOnline(config.online);
    auto& platform = eng::Platform::instance();
    platform.seedRandom(options_.seed);
    eng::ParticleSystemQuad::seedRandom(options_.seed);
    if (options_.hostCalls)
        platform.setHostCallService(options_.hostCalls);
    else
        platform.setHostCallService(host_);
    platform.setOpenUrlLaunchesBrowser(options_.openLinks);
    platform.setOpenUrlListener([host = std::weak_ptr<DesktopHost>(host_)](
                                    const std::string& url, eng::Platform::UrlOutcome outcome) {
        if (auto h = host.lock()) h->noteAddress(url, outcome);
    });

    if (options_.view)
        director->setOpenGLView(options_.view);
    else
        director->setOpenGLView(std::make_shared<eng::GLView>(
            Settings::kViewName, eng::Size(float(options_.width), float(options_.height))));
    eng::AudioEngine::instance().setSilent(options_.silentAudio);
    if (!trace_.start(options_.tracePath, [director] { return director->getTotalTime(); }))
        std::fprintf(stderr, "pancake: cannot write the trace to %s\n", options_.tracePath.c_str());
    // What was logged before anything could show it (the library's load) opens every trace.
    for (const auto& line : platform.earlyLog()) eng::Observer::emit("log", {{"text", line}});
    // A video asked for in an earlier run is no reward for this one, nor are host calls that
    // came after that run ended (logged here, in this run's trace).
    rewardedVideoItemIndex = 0;
    eng::MainQueue::instance().beginRun(options_.freshProcessState);
}

void GameSession::showHostOverlay() {
    auto overlay = HostOverlay::create(host_);
    if (!overlay) return;
    HostOverlay* raw = overlay.get();
    eng::Director::getInstance()->setOverlay(overlay);
    // Not a scene's node: a global per-frame callback keeps it in step with the host.
    eng::Scheduler::instance().schedule(
        nullptr, "host.overlay", [raw](float dt) { raw->sync(dt); }, 0, 0, 0, false, true);
}

GameSession::~GameSession() {
    if (started_) trace_.record("end", {});
    // The loop has ended: host calls still waiting are dropped (logged) instead of running on a
    // game being taken down.
    eng::MainQueue::instance().endRun();
    app_.reset();
    eng::Director::getInstance()->reset();
    eng::HttpClient::instance().waitIdle(2);
    // Nothing lands in a folder being removed, and no report of it reaches the next run.
    eng::PictureWriter::instance().waitIdle();
    eng::Director::getInstance()->reset();
    // The view goes with its run: kept, it would live on into the next run and, dropped only
    // when that run sets its own, take the GL context current at that time down with it.
    eng::Director::getInstance()->setOpenGLView(nullptr);
    // What came in while it was taken down goes with it too (logged).
    eng::MainQueue::instance().endRun();
    trace_.stop();
    eng::Platform::instance().setHostCallService(nullptr);
    eng::Platform::instance().setOpenUrlListener(nullptr);
    eng::Platform::instance().setOpenUrlLaunchesBrowser(false);
    eng::TextureCache::instance().removeAll();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

// Calling it again after a successful launch returns true without launching twice. The GL
// attributes are set before the launch, which may create the view.
bool GameSession::start() {
    if (started_) return true;
    app_ = std::make_unique<AppDelegate>();
    app_->initGLContextAttrs();
    started_ = app_->applicationDidFinishLaunching();
    return started_;
}

void GameSession::frame(double dt) {
    auto* director = eng::Director::getInstance();
    director->tick(dt);
    // The clock is virtual: a picture asked for in this frame is written before the next, as
    // on every run of the same scenario.
    eng::PictureWriter::instance().waitForWrites();
    // As the frame loop does: GL may not queue frame after frame without bound (headless, each
    // unfinished frame holds memory until GL catches up).
    if (options_.view && director->isAnimating()) options_.view->swap();
}

void GameSession::advance(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s is 30 frames, and 0.005 s is 0.3 of a frame and
    // plays none. It stops early once the director has ended.
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames && !eng::Director::getInstance()->isEnded(); ++i) frame();
}

double GameSession::clock() const {
    return eng::Director::getInstance()->getTotalTime();
}

eng::Vec2 GameSession::designPoint(float x, float y) const {
    // Each screen places its props in its own way (the cooking levels on a table scaled by
    // smin): a point means the same spot of the screen's picture on any screen shape.
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    if (scene && !scene->getChildren().empty())
        if (auto* screen = dynamic_cast<const GameScene*>(scene->getChildren().front().get()))
            return screen->designPoint({x, y});
    eng::Size s = eng::Director::getInstance()->getVisibleSize();
    // Without a game screen to ask, each axis is stretched on its own from 768x1024: on a
    // 1536x2048 view the point (100, 200) becomes (200, 400).
    return {x * s.width / 768.0f, y * s.height / 1024.0f};
}

eng::Node* GameSession::find(const std::string& name) const {
    return findVisible(eng::Director::getInstance()->getCurrentScene(), name);
}

// Leaves out untouched when the node is not found.
bool GameSession::centreOf(const std::string& name, eng::Vec2& out) const {
    eng::Node* n = find(name);
    if (!n) return false;
    out = n->getWorldBoundingBox().center();
    return true;
}

// Press and lift go into separate frames, so the game handles the press before the lift arrives.
// The finger is not entered in fingers_, so move() and up() do not know of it.
void GameSession::tap(eng::Vec2 at, int finger) {
    auto* d = eng::Director::getInstance();
    d->queueTouch(eng::TouchPhase::Began, finger, at);
    frame();
    d->queueTouch(eng::TouchPhase::Ended, finger, at);
    frame();
}

// Only checks and touches nothing; an empty string means that the tap can go ahead.
std::string GameSession::tapProblem(const std::string& name) const {
    eng::Node* n = find(name);
    if (!n) return "tap " + name + ": no visible node has this name";
    return TapCheck::problem(name, *n, n->getWorldBoundingBox().center(),
                             eng::Director::getInstance()->getVisibleSize());
}

bool GameSession::tap(const std::string& name) {
    // Set on each call by name, so a tap that works clears the reason left by an earlier one.
    lastTapProblem_ = tapProblem(name);
    if (!lastTapProblem_.empty()) {
        std::fprintf(stderr, "%s\n", lastTapProblem_.c_str());
        return false;
    }
    eng::Vec2 at;
    centreOf(name, at);
    tap(at);
    return true;
}

void GameSession::down(eng::Vec2 at, int finger) {
    eng::Director::getInstance()->queueTouch(eng::TouchPhase::Began, finger, at);
    // Remembered because move() starts from this place and up() lifts at it; both ignore a finger
    // that has no entry here.
    fingers_[finger] = at;
    frame();
}

void GameSession::move(eng::Vec2 to, double seconds, int finger) {
    auto held = fingers_.find(finger);
    if (held == fingers_.end()) return;
    // At least one frame, so a move of zero seconds still reaches its target.
    long frames = std::max(1L, std::lround(seconds / kFrame));
    eng::Vec2 from = held->second;
    for (long i = 1; i <= frames; ++i) {
        // Equal steps along a straight line: 300 pixels in 0.5 s are 30 frames of 10 pixels. The
        // last fraction is 1, which brings the finger to the target.
        held->second = from + (to - from) * (float(i) / frames);
        eng::Director::getInstance()->queueTouch(eng::TouchPhase::Moved, finger, held->second);
        frame();
    }
}

void GameSession::up(int finger) {
    auto held = fingers_.find(finger);
    if (held == fingers_.end()) return;
    // Reads the place before the entry is erased, as the iterator is no longer valid after that.
    eng::Director::getInstance()->queueTouch(eng::TouchPhase::Ended, finger, held->second);
    fingers_.erase(held);
    frame();
}

void GameSession::drag(eng::Vec2 from, eng::Vec2 to, double seconds, int finger) {
    down(from, finger);
    move(to, seconds, finger);
    up(finger);
}

void GameSession::key() {
    eng::Director::getInstance()->queueKey(false, eng::KeyCode::Back);
    frame();
}

bool GameSession::hostCalls(const std::string& entryPoint) {
    return NativeEntryPoints::call(entryPoint);
}

void GameSession::background() {
    // Does nothing before start(), when there is no application to tell.
    if (app_) app_->applicationDidEnterBackground();
}

void GameSession::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

bool GameSession::gotoScreen(const std::string& operation) {
    auto it = screenOperations().find(operation);
    if (it == screenOperations().end()) return false;
    // Runs the operation at once but plays no frame, so the caller steps the session to see the
    // new screen at work.
    it->second();
    return true;
}

bool GameSession::waitNetwork(double timeoutSeconds) {
    return eng::HttpClient::instance().waitIdle(timeoutSeconds);
}

std::string GameSession::sceneName() const {
    auto* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getName() : std::string();
}

bool GameSession::shot(const std::string& path) {
    // An empty function is tested first, since calling one would throw.
    return shoot_ && shoot_(path);
}

namespace {
void appendNode(std::string& out, eng::Node* n, int depth) {
    eng::Rect box = n->getWorldBoundingBox();
    out += "{\"name\":";
    eng::appendJsonString(out, n->getName());
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  ",\"tag\":%d,\"z\":%d,\"position\":[%.2f,%.2f],"
                  "\"scale\":[%.4f,%.4f],\"rotation\":%.2f,\"visible\":%s,\"opacity\":%d,"
                  "\"box\":[%.2f,%.2f,%.2f,%.2f],\"picture\":",
                  n->getTag(), n->getLocalZOrder(), n->getPositionX(), n->getPositionY(),
                  n->getScaleX(), n->getScaleY(), n->getRotation(),
                  n->isVisible() ? "true" : "false", n->getOpacity(), box.minX(), box.minY(),
                  box.size.width, box.size.height);
    out += buf;
    eng::appendJsonString(out, n->describeContent());
    out += ",\"children\":[";
    bool first = true;
    for (auto* c : n->sortedChildren()) {
        if (!first) out += ',';
        first = false;
        appendNode(out, c, depth + 1);
    }
    out += "]}";
}
}  // namespace

std::string GameSession::dumpJson() const {
    std::string out;
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    if (scene) appendNode(out, scene, 0);
    // With no scene the result is still valid JSON, an empty object.
    return out.empty() ? "{}" : out;
}

bool GameSession::dump(const std::string& path) const {
    std::ofstream f(path);
    if (!f) return false;
    f << dumpJson() << '\n';
    // The stream remembers a failed write, so testing it here covers the output above as well as
    // the opening.
    return static_cast<bool>(f);
}
