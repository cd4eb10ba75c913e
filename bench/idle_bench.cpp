// How much of a core the window's frame loop takes when there is little or nothing to draw
// (needs a display: xvfb-run -a build/bench/idle_bench). The game's own loop (FrameLoop, real
// clock, still frames skipped as the window runs it) on an empty scene, with the director
// stopped, and at the title screen once its entrance is over, each beside a bare SDL loop that
// clears and swaps at 60 frames a second in the same window. Contenders take turns, round by
// round; each prints its median CPU share (the whole process, GL driver threads included, over
// the wall time) and the frames it ticked and drew.
//
//   idle_bench [--seconds S] [--rounds R]   S seconds per turn (default 2), R rounds (default 3)
#include <GLES2/gl2.h>
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchWindow.h"
#include "app/GameSession.h"
#include "engine/Director.h"
#include "engine/ProcessMemory.h"
#include "engine/Scene.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/SdlGLSurface.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;
// The title's loading screen and entrance take 14 s of game time; a little more to be sure.
constexpr double kTitleAwake = 16;

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Turn {
    double cpuShare;  // per cent of one core
    long ticks, draws;
};

// Runs `once` until `seconds` of wall time have passed.
Turn measure(double seconds, const std::function<void()>& once, const std::function<long()>& ticks,
             const std::function<long()>& draws) {
    long ticks0 = ticks(), draws0 = draws();
    double cpu0 = cpuSeconds();
    auto start = Clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) once();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {100 * (cpuSeconds() - cpu0) / wall, ticks() - ticks0, draws() - draws0};
}

// The least a window loop can do: clear, swap, sleep to the next 1/60 s.
struct BareLoop {
    long frames = 0;
    Clock::time_point next = Clock::now();
    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        ++frames;
        next += std::chrono::microseconds(16667);
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
};

struct Contender {
    const char* name;
    std::function<void()> begin, once, end;
    std::vector<Turn> turns;
};

double medianShare(const std::vector<Turn>& turns) {
    std::vector<double> v;
    for (const Turn& t : turns) v.push_back(t.cpuShare);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void play(std::vector<Contender>& contenders, int rounds, double seconds,
          const std::function<long()>& ticks, const std::function<long()>& draws) {
    for (int round = 0; round < rounds; ++round) {
        for (Contender& c : contenders) {
            if (c.begin) c.begin();
            c.turns.push_back(measure(seconds, c.once, ticks, draws));
            if (c.end) c.end();
        }
    }
}

void print(const std::vector<Contender>& contenders, double seconds) {
    double bare = medianShare(contenders.front().turns);
    for (const Contender& c : contenders) {
        const Turn& last = c.turns.back();
        double share = medianShare(c.turns);
        std::printf(
            "  %-34s %6.2f %% of a core  (%+.2f points vs bare)  %5.1f ticks/s  "
            "%5.1f draws/s\n",
            c.name, share, share - bare, double(last.ticks) / seconds,
            double(last.draws) / seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    double seconds = 2;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(0.2, std::atof(argv[i + 1]));
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    auto window = BenchWindow::open("idle_bench", eng::Size(kWidth, kHeight));
    if (!window) return 1;
    auto& surface = window.surface;
    auto& renderer = window.renderer;
    // As the game's window runs it.
    renderer->setSkipsUnchangedFrames(true);
    renderer->setWaitsForPictures(false);
    auto* director = eng::Director::getInstance();
    // The director that ticks: a game session brings an engine, and a director, of its own.
    auto ticks = [] { return static_cast<long>(eng::Director::getInstance()->getTotalFrames()); };
    BareLoop bare;
    auto draws = [&] { return static_cast<long>(surface->framesShown()) + bare.frames; };
    // Every set of turns is measured beside the bare loop in the same window.
    auto bareTurn = [&]() -> Contender {
        return {"bare SDL clear + swap",
                [&] { bare.next = Clock::now(); },
                [&] { bare.frame(); },
                nullptr,
                {}};
    };
    std::printf("idle_bench: %dx%d window, %.1f s per turn, %d rounds, median CPU share\n", kWidth,
                kHeight, seconds, rounds);

    // The engine alone: an empty scene.
    {
        director->runWithScene(eng::Scene::create());
        eng::FrameLoop loop(*surface, *director);
        std::vector<Contender> contenders = {
            bareTurn(),
            {"empty scene", nullptr, [&] { loop.step(); }, nullptr, {}},
            {"empty scene, director stopped",
             [&] { director->stopAnimation(); },
             [&] { loop.step(); },
             [&] { director->startAnimation(); },
             {}},
        };
        play(contenders, rounds, seconds, ticks, draws);
        print(contenders, seconds);
        director->reset();
    }

    // The game at its title screen, once the entrance is over.
    {
        GameOptions game;
        game.width = kWidth;
        game.height = kHeight;
        game.view = surface;
        GameSession session(game);
        if (!session.start()) {
            std::fprintf(stderr, "idle_bench: the game does not start\n");
            return 1;
        }
        auto* gameDirector = eng::Director::getInstance();
        gameDirector->setFrameDrawer(renderer.get());
        session.advance(kTitleAwake);
        eng::FrameLoop loop(*surface, *gameDirector);
        std::vector<Contender> contenders = {
            bareTurn(),
            {"title screen", nullptr, [&] { loop.step(); }, nullptr, {}},
            {"title screen, in the background",
             [&] { session.background(); },
             [&] { loop.step(); },
             [&] { session.foreground(); },
             {}},
        };
        play(contenders, rounds, seconds, ticks, draws);
        print(contenders, seconds);
        gameDirector->setFrameDrawer(nullptr);
    }
    director->setFrameDrawer(nullptr);
    return 0;
}
