// Plays the game headless with GL and times every frame: each scene's steady frames, every scene
// change (the frame that builds the next scene, the transition, the first frames after it),
// launch to first frame, draw calls, texture switches, uploads, texture memory and peak RSS,
// with the fill floor of the same size measured in turns with the game's frames. Each frame is
// split into logic (input, schedules, actions, scene building), submit (the renderer's calls)
// and finish (GL completing the frame).
//
//   scene_bench [--size WxH]... [--scenario FILE] [--fallback FILE] [--frames N]
//               [--launches 2] [--data-dir DIR] [--submit-over MS] [--changes 1]
//
// --submit-over MS lists every steady frame whose submit took longer than MS, with its game time.
// --changes 1 lists every scene-change frame with its split, uploads and the scene it shows.
// Before each launch five processes of their own measure the GL driver's floor of a launch
// (process start to one full-screen picture on screen, the median of the five); the game's part
// is its first frame less that.
// --launches 2 plays the scenario twice per size with one data folder and reports both, the
// second being a launch that finds the folder of the first (its stored settings and files).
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
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchWindow.h"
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
#include "engine/render/GLTextureStore.h"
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
    double logicMs = 0, submitMs = 0, finishMs = 0;
    size_t targets = 0;  // framebuffers drawn into (texture passes and the screen)
    std::string scene;
    bool transition = false;
    unsigned long long gameFrame = 0;
    eng::GLRenderer::FrameStats stats;
    size_t glBytes = 0, cpuBytes = 0;
    long rssKiB = 0, peakKiB = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The least a frame of this size costs: a clear alone, and one full-screen quad (a background's
// fill), drawn by the engine's renderer into a target of the screen's size.
class FillFloor {
  public:
    FillFloor(eng::GLRenderer& renderer, eng::Size size) : renderer_(renderer) {
        int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        target_ = eng::Texture::createRenderTarget(w, h);
        auto texture = eng::Texture::createEmpty(w, h);
        std::fill(texture->mutablePixels().begin(), texture->mutablePixels().end(), 200);
        quad_ = eng::Sprite::createWithTexture(texture);
        picture_ = texture.get();
        quad_->setPosition(size.width / 2, size.height / 2);
        empty_ = eng::Node::create();
        size_t gl = renderer.textureBytes(), cpu = renderer.textureCpuBytes();
        sample();
        glBytes = renderer.textureBytes() - gl;
        cpuBytes = renderer.textureCpuBytes() - cpu;
        clearMs_.clear();
        quadMs_.clear();
    }
    // One of each, timed with GL finished.
    void sample() {
        waitForGL();
        clearMs_.push_back(time(*empty_));
        quadMs_.push_back(time(*quad_));
    }
    double clearMs() const { return median(clearMs_); }
    double quadMs() const { return median(quadMs_); }
    size_t samples() const { return quadMs_.size(); }
    size_t glBytes = 0, cpuBytes = 0;  // the floor's own textures
    bool owns(const eng::Texture* texture) const {
        return texture == target_.get() || texture == picture_;
    }

  private:
    double time(eng::Node& node) {
        auto start = Clock::now();
        renderer_.drawSubtreeToTexture(node, eng::Affine{}, target_, true, {0, 0, 0, 1});
        waitForGL();
        return msSince(start);
    }
    eng::GLRenderer& renderer_;
    std::shared_ptr<eng::Texture> target_;
    std::shared_ptr<eng::Node> quad_, empty_;
    const eng::Texture* picture_ = nullptr;
    std::vector<double> clearMs_, quadMs_;
};

// Times whole frames (input, logic and drawing, GL finished) from the end of one to the next,
// and samples the fill floor every kFloorEvery frames, outside the frames' time (the floor is
// made after the first frame, so launch is the game's alone).
class TimingDrawer : public eng::FrameDrawer {
  public:
    static constexpr unsigned long long kFloorEvery = 30;
    TimingDrawer(eng::GLRenderer& renderer, eng::Size size, std::vector<FrameRecord>& frames)
        : renderer_(renderer), size_(size), frames_(frames) {}
    void drawFrame(eng::Scene* running) override {
        auto submitStart = Clock::now();
        renderer_.drawFrame(running);
        auto finishStart = Clock::now();
        waitForGL();
        FrameRecord r;
        r.ms = msSince(last_);
        r.logicMs = std::chrono::duration<double, std::milli>(submitStart - last_).count();
        r.submitMs = std::chrono::duration<double, std::milli>(finishStart - submitStart).count();
        r.finishMs = msSince(finishStart);
        auto* transition = dynamic_cast<eng::TransitionScene*>(running);
        eng::Scene* shown = transition ? transition->inScene() : running;
        r.scene = shown ? shown->getName() : "";
        if (r.scene.empty()) r.scene = "(unnamed)";
        r.transition = transition != nullptr;
        r.gameFrame = eng::Director::getInstance()->getTotalFrames();
        r.stats = renderer_.lastFrameStats();
        r.targets = renderer_.lastFrameTargets().size();
        r.glBytes = renderer_.textureBytes() - (floor_ ? floor_->glBytes : 0);
        r.cpuBytes = renderer_.textureCpuBytes() - (floor_ ? floor_->cpuBytes : 0);
        r.rssKiB = residentKiB();
        r.peakKiB = peakRssKiB();
        if (frames_.empty()) firstFrameMs = msSince(kProcessStart);
        notePeak(r);
        frames_.push_back(std::move(r));
        if (!floor_) floor_.emplace(renderer_, size_);
        if (frames_.size() % kFloorEvery == 0) floor_->sample();
        last_ = Clock::now();
    }
    // Sampled once more, so there is one even for a short run.
    const FillFloor& floor() {
        if (!floor_) floor_.emplace(renderer_, size_);
        floor_->sample();
        return *floor_;
    }
    void drawingStops() override { renderer_.drawingStops(); }
    void restartClock() { last_ = Clock::now(); }
    double firstFrameMs = 0;
    // What GL held in the frame each scene held the most (the game's textures only).
    struct HeldAtPeak {
        size_t bytes = 0;
        unsigned long long gameFrame = 0;
        std::vector<eng::GLTextureStore::Held> held;
    };
    std::map<std::string, HeldAtPeak> heldAtPeak;

  private:
    void notePeak(const FrameRecord& r) {
        HeldAtPeak& peak = heldAtPeak[r.scene];
        if (r.glBytes <= peak.bytes) return;
        peak = {r.glBytes, r.gameFrame, renderer_.textureStore().held()};
        std::erase_if(peak.held, [&](const auto& h) { return floor_ && floor_->owns(h.texture); });
    }

    eng::GLRenderer& renderer_;
    eng::Size size_;
    std::optional<FillFloor> floor_;
    std::vector<FrameRecord>& frames_;
    Clock::time_point last_ = Clock::now();
};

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
    for (size_t k = 0; k < shown; ++k) {
        const FrameRecord& f = frames[index[k]];
        std::printf("  %6.1f ms = logic %6.1f + submit %6.1f + finish %6.1f  (%s at %.2f s)\n",
                    f.ms, f.logicMs, f.submitMs, f.finishMs, f.scene.c_str(), f.gameFrame / 60.0);
    }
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

// The most any steady frame of a scene spent in submit, and where (a stall inside GL's calls).
void printWorstSubmit(const std::vector<FrameRecord>& frames, const std::vector<bool>& change) {
    std::map<std::string, const FrameRecord*> worst;
    std::vector<std::string> order;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (change[i]) continue;
        const FrameRecord*& w = worst[frames[i].scene];
        if (!w) order.push_back(frames[i].scene);
        if (!w || frames[i].submitMs > w->submitMs) w = &frames[i];
    }
    std::printf("worst steady submit:");
    for (const auto& name : order)
        std::printf(" %s %.1f ms at %.2f s;", name.c_str(), worst[name]->submitMs,
                    worst[name]->gameFrame / 60.0);
    std::printf("\n");
}

void printSubmitsOver(const std::vector<FrameRecord>& frames, const std::vector<bool>& change,
                      double limitMs) {
    int count = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (change[i] || frames[i].submitMs <= limitMs) continue;
        if (count++ == 0) std::printf("steady frames with a submit over %.1f ms:\n", limitMs);
        std::printf(
            "  %-16s at %7.2f s: submit %5.1f ms (logic %.1f, finish %.1f), %d draws, %d "
            "uploads, %zu targets\n",
            frames[i].scene.c_str(), frames[i].gameFrame / 60.0, frames[i].submitMs,
            frames[i].logicMs, frames[i].finishMs, frames[i].stats.drawCalls,
            frames[i].stats.uploads, frames[i].targets);
    }
    if (count == 0) std::printf("no steady frame with a submit over %.1f ms\n", limitMs);
}

// Every frame of every scene change, each with its split, so the slow part of a change is found.
void printChangeFrames(const std::vector<FrameRecord>& frames, const std::vector<bool>& change) {
    std::printf("scene-change frames:\n");
    for (size_t i = 1; i < frames.size(); ++i) {
        if (!change[i]) continue;
        const FrameRecord& f = frames[i];
        std::printf(
            "  %-16s at %7.2f s%s: %6.1f ms = logic %5.1f + submit %5.1f + finish %5.1f, %d "
            "uploads, GL %.1f MiB\n",
            f.scene.c_str(), f.gameFrame / 60.0, f.transition ? " (transition)" : "", f.ms,
            f.logicMs, f.submitMs, f.finishMs, f.stats.uploads, f.glBytes / (1024.0 * 1024.0));
    }
}

double submitLimitMs = 0;  // --submit-over
bool listChanges = false;  // --changes
// Process start to the GL surface and renderer being ready.
double glReadyMs = 0;
// The GL driver's floor of a launch, measured in a process of its own just before: process
// start to a first frame of one full-screen picture on screen, GL finished.
double launchFloorMs = 0;

// The run's texture cache goes with its engine: its counts are taken before the run ends.
struct PicturesRead {
    long files = 0, again = 0;
} picturesRead;

void printReport(const std::vector<FrameRecord>& frames, const FillFloor& floors,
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
    std::printf(
        "launch to first frame %.1f ms (GL ready at %.1f ms; the driver's floor, a process "
        "drawing one full-screen picture, %.1f ms: the game's part %.1f ms); floors (%zu "
        "samples in turns with the frames): clear %.2f ms, full-screen quad %.2f ms\n",
        firstFrameMs, glReadyMs, launchFloorMs, firstFrameMs - launchFloorMs, floors.samples(),
        floors.clearMs(), floors.quadMs());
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
                    floors.quadMs() > 0 ? med / floors.quadMs() : 0);
    }
    printSlowestFrames(frames, change);
    printWorstSubmit(frames, change);
    if (submitLimitMs > 0) printSubmitsOver(frames, change, submitLimitMs);
    if (listChanges) printChangeFrames(frames, change);
    printPeakMoment(frames);
    std::printf(
        "worst scene-change frame %.2f ms; peak RSS %.1f MiB; pictures read %ld (%ld read "
        "again)\n",
        worstChangeAll, peakRssKiB() / 1024.0, picturesRead.files, picturesRead.again);
}

// Each scene's textures in GL at its peak, those of 1 MiB or more by name.
void printHeldAtPeaks(const std::map<std::string, TimingDrawer::HeldAtPeak>& peaks) {
    constexpr double kMiB = 1024.0 * 1024.0;
    for (const auto& [scene, peak] : peaks) {
        std::printf("GL at %s's peak, %.1f MiB at %.2f s:", scene.c_str(), peak.bytes / kMiB,
                    peak.gameFrame / 60.0);
        size_t rest = 0, pages = 0;
        int others = 0;
        std::string pictures;  // in each page
        for (const auto& held : peak.held) {
            if (!held.texture) {
                pages += held.bytes;
                pictures +=
                    (pictures.empty() ? "" : ", ") + held.name.substr(held.name.rfind(' ') + 1);
            } else if (held.bytes >= (1u << 20)) {
                std::printf(" %s %.1f;", held.name.c_str(), held.bytes / kMiB);
            } else {
                rest += held.bytes;
                ++others;
            }
        }
        std::printf(" atlas pages %.1f (pictures in each: %s); %d others %.1f\n", pages / kMiB,
                    pictures.c_str(), others, rest / kMiB);
    }
}

// One size, one scenario, in this process. Exit code 2 when the scenario stops early.
int runOne(eng::Size size, const std::string& scenario, const std::string& dataDir) {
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
    // What any program drawing with GL here pays before its first frame; the rest is the game's.
    waitForGL();
    glReadyMs = msSince(kProcessStart);
    std::vector<FrameRecord> frames;
    TimingDrawer drawer(*renderer, size, frames);
    bool passed = false;
    {
        GameOptions game;
        game.width = static_cast<int>(size.width);
        game.height = static_cast<int>(size.height);
        game.view = surface;
        game.dataDir = dataDir;
        GameSession session(game);
        eng::Director::getInstance()->setFrameDrawer(&drawer);
        session.setScreenshotter([](const std::string&) { return true; });
        ScenarioRunner runner(session);
        passed = runner.runFile(scenario);
        if (!passed) std::printf("scenario stopped: %s\n", runner.error().c_str());
        eng::Director::getInstance()->setFrameDrawer(nullptr);
        picturesRead = {eng::TextureCache::instance().fileLoads(),
                        eng::TextureCache::instance().repeatedFileLoads()};
    }
    std::printf("GL: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    printReport(frames, drawer.floor(), drawer.firstFrameMs);
    printHeldAtPeaks(drawer.heldAtPeak);
    return passed ? 0 : 2;
}

// What any program pays here for its first frame: the surface, the GL context, the renderer,
// one full-screen picture uploaded and drawn, GL finished. Printed for the parent to read.
int runLaunchFloor(eng::Size size) {
    auto window = BenchWindow::openHeadless("scene_bench: the launch floor", size);
    if (!window) return 1;
    auto& renderer = window.renderer;
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    auto picture = eng::Texture::createEmpty(w, h);
    std::fill(picture->mutablePixels().begin(), picture->mutablePixels().end(), 200);
    auto scene = eng::Scene::create();
    auto sprite = eng::Sprite::createWithTexture(picture);
    sprite->setPosition(size.width / 2, size.height / 2);
    scene->addChild(sprite);
    renderer->drawFrame(scene.get());
    waitForGL();
    std::printf("%.3f\n", msSince(kProcessStart));
    return 0;
}

// The median of a few such processes: one alone moves by tens of milliseconds on a busy machine.
double measureLaunchFloor(const char* self, const std::string& size) {
    constexpr int kSamples = 5;
    std::fflush(stdout);
    std::string command = std::string("'") + self + "' --launch-floor " + size;
    std::vector<double> samples;
    for (int i = 0; i < kSamples; ++i) {
        double ms = 0;
        if (std::FILE* child = popen(command.c_str(), "r")) {
            if (std::fscanf(child, "%lf", &ms) == 1) samples.push_back(ms);
            pclose(child);
        }
    }
    return median(samples);
}

int runChild(const char* self, const std::string& size, const std::string& scenario,
             const std::string& dataDir) {
    std::string floor = std::to_string(measureLaunchFloor(self, size));
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        std::string limit = std::to_string(submitLimitMs);
        execl(self, self, "--one", size.c_str(), "--scenario", scenario.c_str(), "--data-dir",
              dataDir.c_str(), "--submit-over", limit.c_str(), "--changes", listChanges ? "1" : "0",
              "--launch-floor-ms", floor.c_str(), static_cast<char*>(nullptr));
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
    std::string dataDir, floorSize;
    int launches = 1;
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
            continue;  // the floor is now sampled in turns with the frames
        else if (flag == "--data-dir")
            dataDir = value;
        else if (flag == "--submit-over")
            submitLimitMs = std::atof(value.c_str());
        else if (flag == "--launch-floor")
            floorSize = value;
        else if (flag == "--launch-floor-ms")
            launchFloorMs = std::atof(value.c_str());
        else if (flag == "--changes")
            listChanges = std::atoi(value.c_str()) != 0;
        else if (flag == "--launches")
            launches = std::clamp(std::atoi(value.c_str()), 1, 2);
    }
    if (!floorSize.empty()) {
        eng::Size size;
        return parseSize(floorSize, size) ? runLaunchFloor(size) : 1;
    }
    if (!one.empty()) {
        eng::Size size;
        if (!parseSize(one, size)) return 1;
        return runOne(size, scenario, dataDir);
    }
    if (sizes.empty()) sizes = {"768x1024", "1080x1920"};
    int result = 0;
    for (const auto& size : sizes) {
        // Two launches share a data folder of their own unless one is given.
        std::string folder = dataDir;
        bool ownFolder = launches > 1 && folder.empty();
        if (ownFolder) {
            char pattern[] = "/tmp/scene_bench-XXXXXX";
            if (!mkdtemp(pattern)) return 1;
            folder = pattern;
        }
        for (int launch = 1; launch <= launches; ++launch) {
            const char* which = launches == 1 ? ""
                                : launch == 1 ? " (first launch)"
                                              : " (second launch)";
            std::printf("== %s: %s%s\n", size.c_str(), scenario.c_str(), which);
            int code = runChild(argv[0], size, scenario, folder);
            if (code == 2 && !fallback.empty()) {
                std::printf("== %s: %s%s\n", size.c_str(), fallback.c_str(), which);
                code = runChild(argv[0], size, fallback, folder);
            }
            if (code != 0) result = 1;
        }
        if (ownFolder) std::filesystem::remove_all(folder);
    }
    return result;
}
