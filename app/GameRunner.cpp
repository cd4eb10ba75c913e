#include "app/GameRunner.h"

#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/DecodeQueue.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/SdlGLSurface.h"
#include "engine/window/SurfaceRenderer.h"

namespace {
constexpr double kHeadlessSeconds = 15;
constexpr const char* kHeadlessShot = "out/pancake-headless.png";
constexpr const char* kWindowIcon = "screen3_cake.png";
constexpr const char* kMessageBoxFont = "Arial_Rounded_MT_Bold.ttf";
}  // namespace

// Expects a session that has not been started; only the timed branch starts it here.
int GameRunner::runScenarioOrClock(const CommandLine& cl, GameSession& session) {
    if (!cl.scenario.empty()) {
        ScenarioRunner runner(session);
        if (!runner.runFile(cl.scenario)) {
            std::fprintf(stderr, "pancake: %s\n", runner.error().c_str());
            return 1;
        }
        std::printf("pancake: scenario %s passed at %.2f s in %s\n", cl.scenario.c_str(),
                    session.clock(), session.sceneName().c_str());
        return 0;
    }
    if (!session.start()) return 1;
    // Headless without a scenario: play the title screen until it is awake and keep a picture.
    auto* director = eng::Director::getInstance();
    // Zero seconds means the default of 15. The limit is compared with the session's clock, not
    // with real time, so at 1/60 s a frame that is about 900 frames however long they take to
    // draw.
    double until = cl.seconds > 0 ? cl.seconds : kHeadlessSeconds;
    while (!director->isEnded() && session.clock() < until) session.frame();
    std::printf("pancake: stopped at %.2f s in %s\n", session.clock(), session.sceneName().c_str());
    // Without a screenshotter, as under --no-gl, this is false: no line is printed and the run
    // still counts as a success.
    if (session.shot(kHeadlessShot)) std::printf("pancake: screenshot %s\n", kHeadlessShot);
    return 0;
}

int GameRunner::run(const CommandLine& cl) {
    eng::Platform::instance().setLogToStderr(!cl.headless);
    GameOptions options = cl.game;
    // Scenario runs and screenshots decode as fast as the machine lets them, so that pictures
    // reach GL in the same order every time; a player's frames come first in a window.
    if (cl.headless) eng::DecodeQueue::instance().setWorkersNicer(false);

    if (cl.noGl) {
        GameSession session(options);
        return runScenarioOrClock(cl, session);
    }

    eng::SdlGLSurface::Options surfaceOptions;
    surfaceOptions.headless = cl.headless;
    bool sizeGiven = options.width != 768 || options.height != 1024;
    if (cl.headless || sizeGiven)
        surfaceOptions.size = eng::Size(float(options.width), float(options.height));
    std::string error;
    auto surface = eng::SdlGLSurface::create(surfaceOptions, &error);
    if (!surface) {
        std::fprintf(stderr, "pancake: cannot open a %s surface: %s\n",
                     cl.headless ? "headless" : "window", error.c_str());
        return 3;
    }
    // The window takes frames straight into its own framebuffer while it shows them pixel for
    // pixel, and through a copy once it is scaled; a phone's lost GL context gets a new renderer.
    auto screen = eng::SurfaceRenderer::create(surface, &error);
    if (!screen) {
        std::fprintf(stderr, "pancake: cannot draw: %s\n", error.c_str());
        return 3;
    }
    options.view = surface;
    GameSession session(options);
    if (!cl.headless) {
        surface->setIcon(eng::FileUtils::instance().fullPathForFilename(kWindowIcon));
        // Shown in the window as a phone shows them; headless runs only record them.
        surface->setMessageBoxFont(kMessageBoxFont);
        eng::Platform::instance().setMessageBoxShower(
            [weak = std::weak_ptr<eng::SdlGLSurface>(surface)](const std::string& msg,
                                                               const std::string& title) {
                if (auto s = weak.lock()) s->showMessageBox(title, msg);
            });
    }
    auto* director = eng::Director::getInstance();
    director->setFrameDrawer(screen.get());
    session.showHostOverlay();
    session.setScreenshotter([surface](const std::string& path) {
        std::string full = std::filesystem::absolute(path).string();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
        return surface->saveScreenshot(full);
    });

    int code = 0;
    if (cl.headless || cl.window) {
        // A scenario in a window takes its shots from the frame it drew.
        if (cl.window) surface->setKeepsFrameCopy(true);
        code = runScenarioOrClock(cl, session);
    } else if (session.start()) {
        // A still picture is not drawn again: the window keeps showing it, also while a
        // picture the frame needs is still being decoded.
        screen->setSkipsUnchangedFrames(true);
        screen->setWaitsForPictures(false);
        eng::FrameLoop loop(*surface, *director);
        loop.run();
    } else {
        code = 1;
    }
    eng::Platform::instance().setMessageBoxShower(nullptr);
    director->setFrameDrawer(nullptr);
    return code;
}
