// The title screen against cross-promotion feeds, side by side: each feed folder is served on
// loopback by feed-server and the game is played headless with GL against it (a process per feed),
// from launch until the title is awake, the poster saved and nothing more asked for, then the
// poster is closed and the more-games list opened. Every frame is timed whole (input, the
// responses' handlers, logic, drawing, GL finished). The first folder is the yardstick: each later
// one prints its worst frame as a ratio to the first one's worst.
//
//   feed_bench [--size WxH] ROOT...      (default: the sample feed alone, at 1536x2048)
//
// tools/feed-server/make-hostile.py writes hostile folders to compare with the sample.
#include <GLES2/gl2.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "app/GameSession.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/PictureWriter.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"
#include "game/GameState.h"

namespace {

using Clock = std::chrono::steady_clock;
// The title's buttons have come in by then.
constexpr double kTitleAwakeSeconds = 14.6;

struct Frame {
    double ms;
    double gameTime;
};

// feed-server on a free port; stopped with the object.
struct Server {
    pid_t pid = -1;
    std::string address;
    explicit Server(const std::string& root) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execl(FEED_SERVER, FEED_SERVER, "--port", "0", "--root", root.c_str(), "--quiet",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        const std::string prefix = "feed-server: ";
        if (line.rfind(prefix, 0) == 0) address = line.substr(prefix.size());
    }
    ~Server() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
};

class Player {
  public:
    explicit Player(GameSession& session) : session_(session) {}
    void frame() {
        auto started = Clock::now();
        session_.frame();
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // GL finished
        frames.push_back({std::chrono::duration<double, std::milli>(Clock::now() - started).count(),
                          session_.clock()});
    }
    void play(double seconds) {
        for (double until = session_.clock() + seconds; session_.clock() < until;) frame();
    }
    // Frames until nothing is asked or written any more (at least `seconds` of game time), or a
    // minute has passed.
    void playUntilSettled(double seconds) {
        auto giveUp = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < giveUp &&
               (session_.clock() < seconds || eng::HttpClient::instance().inFlight() > 0 ||
                eng::PictureWriter::instance().pending() > 0))
            frame();
    }
    std::vector<Frame> frames;

  private:
    GameSession& session_;
};

void report(const std::vector<Frame>& frames) {
    std::vector<Frame> sorted = frames;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.ms > b.ms; });
    std::vector<double> ms;
    for (const auto& f : frames) ms.push_back(f.ms);
    std::sort(ms.begin(), ms.end());
    std::printf("frames %zu, median %.2f ms, worst %.2f ms; slowest:", frames.size(),
                ms.empty() ? 0 : ms[ms.size() / 2], sorted.empty() ? 0 : sorted[0].ms);
    for (size_t i = 0; i < sorted.size() && i < 5; ++i)
        std::printf(" %.1f ms at %.2f s", sorted[i].ms, sorted[i].gameTime);
    std::printf("\nworst %.3f\n", sorted.empty() ? 0 : sorted[0].ms);
}

int runOne(const std::string& root, eng::Size size) {
    Server server(root);
    if (server.address.empty()) {
        std::fprintf(stderr, "feed_bench: feed-server did not start for %s\n", root.c_str());
        return 1;
    }
    auto window = BenchWindow::openHeadless("feed_bench", size);
    if (!window) return 1;
    auto& surface = window.surface;
    auto& renderer = window.renderer;
    GameOptions game;
    game.width = static_cast<int>(size.width);
    game.height = static_cast<int>(size.height);
    game.view = surface;
    game.feed = server.address;
    std::vector<Frame> frames;
    {
        GameSession session(game);
        eng::Director::getInstance()->setFrameDrawer(renderer.get());
        Player player(session);
        session.start();
        player.playUntilSettled(kTitleAwakeSeconds);
        bool closed = session.tap("posterCloseButton");
        player.play(1.5);
        bool listed = session.tap("moreGamesButton");
        player.play(2);
        std::printf("poster %s, more-games button %s, %d of 16 icons\n",
                    closed ? "closed" : "not shown", listed ? "tapped" : "not tapped",
                    GameState::live().feed.isLoadedAllImageFromServer ? 16 : 0);
        eng::Director::getInstance()->setFrameDrawer(nullptr);
        frames = std::move(player.frames);
    }
    report(frames);
    return 0;
}

// Runs one feed in a child process; its worst frame in ms, or a negative number on failure.
double runChild(const char* self, const std::string& root, const std::string& size) {
    std::fflush(stdout);
    int out[2];
    if (::pipe(out) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(self, self, "--one", root.c_str(), "--size", size.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto at = text.rfind("\nworst ");
    std::fputs(text.substr(0, at == std::string::npos ? text.size() : at + 1).c_str(), stdout);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1;
    return std::atof(text.c_str() + at + 7);
}

}  // namespace

int main(int argc, char** argv) {
    std::string size = "1536x2048", one;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            size = argv[++i];
        else if (a == "--one" && i + 1 < argc)
            one = argv[++i];
        else
            roots.push_back(a);
    }
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
    if (!one.empty()) return runOne(one, eng::Size(float(w), float(h)));
    if (roots.empty()) roots = {std::string(FEED_SAMPLE)};
    double yardstick = 0;
    int result = 0;
    for (const auto& root : roots) {
        std::printf("== %s at %s\n", root.c_str(), size.c_str());
        double worst = runChild(argv[0], root, size);
        if (worst < 0) {
            result = 1;
            continue;
        }
        if (yardstick <= 0)
            yardstick = worst;
        else
            std::printf("worst frame %.2f ms = %.2f x the first feed's worst (%.2f ms)\n", worst,
                        worst / yardstick, yardstick);
    }
    return result;
}
