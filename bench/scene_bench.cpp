// Plays the game headless with GL and times every frame: each scene's steady frames, every scene
// change (the frame that builds the next scene, the transition, the first frames after it),
// launch to first frame, draw calls, texture switches, uploads, texture memory and peak RSS,
// with the fill floor of the same size measured in the same run.
//
//   scene_bench [--size WxH]... [--scenario FILE] [--fallback FILE] [--frames N]
//
// Sizes default to 768x1024 and 1080x1920; each size runs in a process of its own so its peak
// RSS and launch are its own. The scenario defaults to the demo (the whole road); where it cannot
// be played to its end at a size, the fallback (every scene through the navigator) runs too.
#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/Director.h"
#include "engine/ProcessMemory.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void waitForGL() {
    unsigned char px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

struct FrameRecord {
    double ms = 0;
    std::string scene;
    bool transition = false;
    unsigned long long gameFrame = 0;
    eng::GLRenderer::FrameStats stats;
    size_t glBytes = 0, cpuBytes = 0;
    long rssKiB = 0, peakKiB = 0;
};

// Times whole frames (input, logic and drawing, GL finished) from the end of one to the next.
class TimingDrawer : public eng::FrameDrawer {
  public:
    TimingDrawer(eng::GLRenderer& renderer, std::vector<FrameRecord>& frames)
        : renderer_(renderer), frames_(frames) {}
    void drawFrame(eng::Scene* running) override {
        renderer_.drawFrame(running);
        waitForGL();
        FrameRecord r;
        r.ms = msSince(last_);
        last_ = Clock::now();
        auto* transition = dynamic_cast<eng::TransitionScene*>(running);
        eng::Scene* shown = transition ? transition->inScene() : running;
        r.scene = shown ? shown->getName() : "";
        if (r.scene.empty()) r.scene = "(unnamed)";
        r.transition = transition != nullptr;
        r.gameFrame = eng::Director::getInstance()->getTotalFrames();
        r.stats = renderer_.lastFrameStats();
        r.glBytes = renderer_.textureBytes();
        r.cpuBytes = renderer_.textureCpuBytes();
        r.rssKiB = residentKiB();
        r.peakKiB = peakRssKiB();
        if (frames_.empty()) firstFrameMs = msSince(kProcessStart);
        frames_.push_back(std::move(r));
    }
    void drawingStops() override { renderer_.drawingStops(); }
    void restartClock() { last_ = Clock::now(); }
    double firstFrameMs = 0;

  private:
    eng::GLRenderer& renderer_;
    std::vector<FrameRecord>& frames_;
    Clock::time_point last_ = Clock::now();
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Clear only, and one full-screen quad (a background's fill), drawn by the engine's renderer.
struct Floors {
    double clearMs = 0, quadMs = 0;
};

Floors measureFloors(eng::GLRenderer& renderer, eng::Size size, int frames) {
    auto time = [&](eng::Scene* scene) {
        std::vector<double> ms;
        for (int i = 0; i < frames + 10; ++i) {
            auto start = Clock::now();
            renderer.drawFrame(scene);
            waitForGL();
            if (i >= 10) ms.push_back(msSince(start));
        }
        return median(ms);
    };
    Floors f;
    auto empty = eng::Scene::create();
    f.clearMs = time(empty.get());
    auto full = eng::Scene::create();
    auto texture =
        eng::Texture::createEmpty(static_cast<int>(size.width), static_cast<int>(size.height));
    std::fill(texture->mutablePixels().begin(), texture->mutablePixels().end(), 200);
    auto quad = eng::Sprite::createWithTexture(texture);
    quad->setPosition(size.width / 2, size.height / 2);
    full->addChild(quad);
    f.quadMs = time(full.get());
    return f;
}

struct SceneFigures {
    std::vector<double> steady;
    double worstChange = 0;
    int draws = 0, switches = 0;
    long uploads = 0;
    size_t glBytes = 0, cpuBytes = 0;
    long rssKiB = 0;
};

// A frame is part of a scene change when it builds the next scene (the frame before a
// transition or a new scene), is a transition frame, or is one of the two frames after it.
std::vector<bool> changeFrames(const std::vector<FrameRecord>& frames) {
    std::vector<bool> change(frames.size(), false);
    for (size_t i = 1; i < frames.size(); ++i) {
        bool switched = frames[i].transition || frames[i].scene != frames[i - 1].scene;
        bool settled = !frames[i].transition && frames[i - 1].transition;
        if (switched) change[i] = change[i - 1] = true;
        if (settled)
            for (size_t k = i; k < std::min(frames.size(), i + 2); ++k) change[k] = true;
    }
    if (!change.empty()) change[0] = true;  // the launch
    return change;
}

// The few slowest frames of the run, with the game time they were drawn at (60 frames a second),
// so a spike can be found in the scenario.
void printSlowestFrames(const std::vector<FrameRecord>& frames, const std::vector<bool>& change) {
    constexpr size_t kShown = 6;
    std::vector<size_t> index(frames.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = i;
    size_t shown = std::min(kShown, index.size());
    std::partial_sort(index.begin(), index.begin() + shown, index.end(),
                      [&](size_t a, size_t b) { return frames[a].ms > frames[b].ms; });
    std::printf("slowest frames:");
    for (size_t k = 0; k < shown; ++k) {
        const FrameRecord& f = frames[index[k]];
        std::printf(" %.1f ms %s at %.2f s%s;", f.ms, f.scene.c_str(), f.gameFrame / 60.0,
                    change[index[k]] ? " (change)" : "");
    }
    std::printf("\n");
}

// Where the game's peak RSS was reached: the first frame whose peak is the last frame's.
void printPeakMoment(const std::vector<FrameRecord>& frames) {
    if (frames.empty()) return;
    long peak = frames.back().peakKiB;
    auto first = std::find_if(frames.begin(), frames.end(),
                              [&](const FrameRecord& f) { return f.peakKiB == peak; });
    std::printf("game's peak RSS %.1f MiB, reached in %s%s at %.2f s (GL %.1f MiB then)\n",
                peak / 1024.0, first->scene.c_str(), first->transition ? " (transition)" : "",
                first->gameFrame / 60.0, first->glBytes / (1024.0 * 1024.0));
}

void printReport(const std::vector<FrameRecord>& frames, const Floors& floors,
                 double firstFrameMs) {
    std::vector<bool> change = changeFrames(frames);
    std::vector<std::string> order;
    std::map<std::string, SceneFigures> scenes;
    double worstChangeAll = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        if (!scenes.count(f.scene)) order.push_back(f.scene);
        SceneFigures& s = scenes[f.scene];
        if (i > 0 && change[i]) {
            s.worstChange = std::max(s.worstChange, f.ms);
            worstChangeAll = std::max(worstChangeAll, f.ms);
        } else if (i > 0) {
            s.steady.push_back(f.ms);
        }
        s.draws = std::max(s.draws, f.stats.drawCalls);
        s.switches = std::max(s.switches, f.stats.textureSwitches);
        s.uploads += f.stats.uploads;
        s.glBytes = std::max(s.glBytes, f.glBytes);
        s.cpuBytes = std::max(s.cpuBytes, f.cpuBytes);
        s.rssKiB = std::max(s.rssKiB, f.rssKiB);
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("launch to first frame %.1f ms; floors: clear %.2f ms, full-screen quad %.2f ms\n",
                firstFrameMs, floors.clearMs, floors.quadMs);
    std::printf("%-16s %6s %7s %7s %7s %8s %6s %6s %7s %7s %7s %7s %7s\n", "scene", "frames", "min",
                "median", "worst", "change", "draws", "switch", "uploads", "GL MiB", "CPU MiB",
                "RSS MiB", "/floor");
    for (const auto& name : order) {
        const SceneFigures& s = scenes[name];
        double mn = s.steady.empty() ? 0 : *std::min_element(s.steady.begin(), s.steady.end());
        double mx = s.steady.empty() ? 0 : *std::max_element(s.steady.begin(), s.steady.end());
        double med = median(s.steady);
        std::printf("%-16s %6zu %7.2f %7.2f %7.2f %8.2f %6d %6d %7ld %7.1f %7.1f %7.1f %7.2f\n",
                    name.c_str(), s.steady.size(), mn, med, mx, s.worstChange, s.draws, s.switches,
                    s.uploads, s.glBytes / kMiB, s.cpuBytes / kMiB, s.rssKiB / 1024.0,
                    floors.quadMs > 0 ? med / floors.quadMs : 0);
    }
    printSlowestFrames(frames, change);
    printPeakMoment(frames);
    auto& cache = eng::TextureCache::instance();
    std::printf(
        "worst scene-change frame %.2f ms; peak RSS %.1f MiB; pictures read %ld (%ld read "
        "again)\n",
        worstChangeAll, peakRssKiB() / 1024.0, cache.fileLoads(), cache.repeatedFileLoads());
}

// One size, one scenario, in this process. Exit code 2 when the scenario stops early.
int runOne(eng::Size size, const std::string& scenario, int floorFrames) {
    eng::SdlGLSurface::Options options;
    options.headless = true;
    options.size = size;
    std::string error;
    auto surface = eng::SdlGLSurface::create(options, &error);
    if (!surface) {
        std::fprintf(stderr, "scene_bench: no GL surface: %s\n", error.c_str());
        return 1;
    }
    auto renderer = eng::GLRenderer::create(size, surface->framebuffer(), &error);
    if (!renderer) {
        std::fprintf(stderr, "scene_bench: no renderer: %s\n", error.c_str());
        return 1;
    }
    std::vector<FrameRecord> frames;
    TimingDrawer drawer(*renderer, frames);
    bool passed = false;
    {
        GameOptions game;
        game.width = static_cast<int>(size.width);
        game.height = static_cast<int>(size.height);
        game.view = surface;
        GameSession session(game);
        eng::Director::getInstance()->setFrameDrawer(&drawer);
        session.setScreenshotter([](const std::string&) { return true; });
        ScenarioRunner runner(session);
        passed = runner.runFile(scenario);
        if (!passed) std::printf("scenario stopped: %s\n", runner.error().c_str());
        eng::Director::getInstance()->setFrameDrawer(nullptr);
    }
    Floors floors = measureFloors(*renderer, size, floorFrames);
    std::printf("GL: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    printReport(frames, floors, drawer.firstFrameMs);
    return passed ? 0 : 2;
}

int runChild(const char* self, const std::string& size, const std::string& scenario,
             int floorFrames) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        std::string frames = std::to_string(floorFrames);
        execl(self, self, "--one", size.c_str(), "--scenario", scenario.c_str(), "--frames",
              frames.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool parseSize(const std::string& text, eng::Size& size) {
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
    size = eng::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    std::vector<std::string> sizes;
    std::string one;
    std::string scenario = std::string(SCENE_BENCH_SOURCE) + "/../tests/scenarios/demo.txt";
    std::string fallback = std::string(SCENE_BENCH_SOURCE) + "/scenarios/scenes.txt";
    int floorFrames = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--size")
            sizes.push_back(value);
        else if (flag == "--one")
            one = value;
        else if (flag == "--scenario")
            scenario = value;
        else if (flag == "--fallback")
            fallback = value;
        else if (flag == "--frames")
            floorFrames = std::max(1, std::atoi(value.c_str()));
    }
    if (!one.empty()) {
        eng::Size size;
        if (!parseSize(one, size)) return 1;
        return runOne(size, scenario, floorFrames);
    }
    if (sizes.empty()) sizes = {"768x1024", "1080x1920"};
    int result = 0;
    for (const auto& size : sizes) {
        std::printf("== %s: %s\n", size.c_str(), scenario.c_str());
        int code = runChild(argv[0], size, scenario, floorFrames);
        if (code == 2 && !fallback.empty()) {
            std::printf("== %s: %s\n", size.c_str(), fallback.c_str());
            code = runChild(argv[0], size, fallback, floorFrames);
        }
        if (code != 0) result = 1;
    }
    return result;
}
