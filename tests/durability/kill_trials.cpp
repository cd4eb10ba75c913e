// Kills the game's writers with kill -9 at random moments and checks what the next start finds.
//
//   kill_trials store TRIALS [MAX_MS]
//       a small driver stores keys as fast as it can (batches and single keys) and reports each
//       one that set() called durable; it is killed after 0..MAX_MS ms (default 150). The next
//       start must read every reported value (or a newer one), each batch whole, and no file
//       set aside as damaged.
//   kill_trials playthrough TRIALS FEED_SERVER PANCAKE SCENARIO FEED_ROOT [PANCAKE_FLAGS...]
//       a whole online play-through against a local feed server, killed at a random moment of
//       its run. Each file the game writes (the three feed documents, the saved posters, the
//       dish picture, the settings) must be whole, old or new, and none that was whole may go.
//   kill_trials signals TRIALS FEED_SERVER PANCAKE SCENARIO FEED_ROOT [PANCAKE_FLAGS...]
//       the same play-through (then idle for ever), stopped by SIGINT and SIGTERM
//       in turn at a random moment of its first seconds. It must exit 130 or 143, with its files
//       and its trace whole and no temporary file left.
//
// Prints what it counted; exits 1 when anything was lost, torn or unreadable. SEED=N in the
// environment repeats a run.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Store.h"

#include <rapidjson/document.h>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output, when asked for
};

// Starts `args`; its standard output comes back through a pipe when `capture` is set, and goes
// nowhere otherwise (as does its standard error).
Child spawn(const std::vector<std::string>& args, bool capture) {
    int pipeFds[2] = {-1, -1};
    if (capture && ::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(capture ? pipeFds[1] : devNull, 1);
        ::dup2(devNull, 2);
        if (capture) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
        }
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (capture) ::close(pipeFds[1]);
    return {pid, capture ? pipeFds[0] : -1};
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

// Exit status of a child that ran to its end; -1 when a signal ended it.
int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string makeScratchDir(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : "";
}

std::mt19937 seededRandom() {
    const char* seed = std::getenv("SEED");
    unsigned value = seed ? unsigned(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
    std::printf("kill_trials: SEED=%u\n", value);
    return std::mt19937(value);
}

int staleTemporaries(const std::string& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (eng::AtomicFile::isTemporaryName(entry.path().filename().string())) ++n;
    return n;
}

bool anyDamagedSettings(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("settings.json.damaged-", 0) == 0) return true;
    return false;
}

// ---- the store ------------------------------------------------------------------------------

std::string textOfLength(int n) {
    return std::string(size_t(n % 997), 'x');
}

// The driver: writes until it is killed. "b N" after a batch (n, key<N % 50>, text) is
// durable, "s N" after the single key is.
[[noreturn]] void runStoreWriter(const std::string& dir) {
    auto& store = eng::Store::instance();
    store.open(dir);
    int n = store.getInt("n");
    auto report = [](char kind, int value) {
        std::string line = std::string(1, kind) + " " + std::to_string(value) + "\n";
        (void)!::write(1, line.data(), line.size());
    };
    for (;;) {
        ++n;
        if (store.setAll(
                {{"n", n}, {"key" + std::to_string(n % 50), n}, {"text", textOfLength(n)}}))
            report('b', n);
        if (store.setInt("single", n)) report('s', n);
    }
}

int runStoreTrials(const char* self, int trials, int maxMs) {
    auto random = seededRandom();
    std::uniform_int_distribution<int> delay(0, maxMs);
    std::string dir = makeScratchDir("pancake-kill-store");
    long reported = 0;
    int lost = 0, torn = 0, unreadable = 0, temporaries = 0;
    auto& store = eng::Store::instance();
    for (int trial = 0; trial < trials; ++trial) {
        Child writer = spawn({self, "store-writer", dir}, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(writer.pid, SIGKILL);
        waitFor(writer.pid);
        int lastBatch = 0, lastSingle = 0;
        std::string lines = readAll(writer.out);
        for (size_t at = 0; at < lines.size();) {
            size_t end = lines.find('\n', at);
            if (end == std::string::npos) break;  // a report cut off by the kill
            int value = std::atoi(lines.c_str() + at + 2);
            (lines[at] == 'b' ? lastBatch : lastSingle) = value;
            ++reported;
            at = end + 1;
        }

        temporaries += staleTemporaries(dir);
        store.open(dir);  // the next start
        if (anyDamagedSettings(dir)) {
            ++unreadable;
            std::printf("trial %d: the settings file was unreadable\n", trial);
            for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
            continue;
        }
        int n = store.getInt("n"), single = store.getInt("single");
        if (n < lastBatch || single < lastSingle) {
            ++lost;
            std::printf("trial %d: reported n=%d single=%d, found n=%d single=%d\n", trial,
                        lastBatch, lastSingle, n, single);
        }
        if (n > 0 && (store.getInt("key" + std::to_string(n % 50)) != n ||
                      store.getString("text") != textOfLength(n))) {
            ++torn;
            std::printf("trial %d: batch %d is not whole\n", trial, n);
        }
    }
    bool cleaned = staleTemporaries(dir) == 0;
    store.open("");
    fs::remove_all(dir);
    std::printf(
        "store: %d trials, %ld writes reported durable, %d lost, %d torn, %d unreadable; "
        "%d stale temporaries found, %s at the next start\n",
        trials, reported, lost, torn, unreadable, temporaries,
        cleaned ? "all removed" : "NOT removed");
    return lost + torn + unreadable == 0 && cleaned ? 0 : 1;
}

// ---- a whole play-through -------------------------------------------------------------------

struct FeedServer {
    pid_t pid = -1;
    std::string address;

    bool start(const std::string& program, const std::string& root) {
        Child server = spawn({program, "--port", "0", "--root", root, "--quiet"}, true);
        pid = server.pid;
        std::string line;
        char c;
        while (::read(server.out, &c, 1) == 1 && c != '\n') line += c;
        const std::string prefix = "feed-server: ";
        if (line.rfind(prefix, 0) != 0) return false;
        address = line.substr(prefix.size());
        return true;
    }
    ~FeedServer() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        waitFor(pid);
    }
};

// The bodies the server gives for the three documents, by the game's file names.
std::map<std::string, std::vector<char>> servedDocuments(const std::string& address) {
    const std::pair<const char*, const char*> kDocuments[] = {
        {"moregame.json", "/webservice/api/moregames/35"},
        {"bannerFile.json", "/webservice/api/banner/35"},
        {"singlegame.json", "/webservice/api/singlegame/35"},
    };
    std::map<std::string, std::vector<char>> bodies;
    for (const auto& [file, path] : kDocuments) {
        std::string name = file;
        eng::HttpClient::instance().get(address + path, "",
                                        [&bodies, name](const eng::HttpResponse& r) {
                                            if (r.succeeded && r.responseCode == 200)
                                                bodies[name] = r.data;
                                        });
    }
    eng::HttpClient::instance().waitIdle(10);
    eng::HttpClient::instance().shutdown();
    return bodies;
}

struct FileCheck {
    int checked = 0, torn = 0, lost = 0;
    std::set<std::string> whole;  // files seen whole so far: the next start must find them
};

bool isWhole(const std::string& dir, const std::string& name,
             const std::map<std::string, std::vector<char>>& documents) {
    std::string path = dir + "/" + name;
    if (auto doc = documents.find(name); doc != documents.end()) {
        auto bytes = eng::FileUtils::instance().getData(path);
        return bytes && std::vector<char>(bytes->begin(), bytes->end()) == doc->second;
    }
    eng::Image picture;  // PNG and JPEG alike: a cut-off picture does not decode
    return picture.initWithFile(path);
}

void checkFiles(const std::string& dir, const std::map<std::string, std::vector<char>>& documents,
                int trial, FileCheck& check) {
    std::vector<std::string> names = {"moregame.json", "bannerFile.json", "singlegame.json",
                                      "RenderedImage.jpg"};
    for (int turn = 1; turn <= 5; ++turn)
        names.push_back("webPoster" + std::to_string(turn) + ".png");
    for (const auto& name : names) {
        if (!fs::exists(dir + "/" + name)) {
            if (check.whole.count(name)) {
                ++check.lost;
                std::printf("trial %d: %s is gone\n", trial, name.c_str());
            }
            continue;
        }
        ++check.checked;
        if (isWhole(dir, name, documents)) {
            check.whole.insert(name);
        } else {
            ++check.torn;
            std::printf("trial %d: %s is not whole\n", trial, name.c_str());
        }
    }
    auto& store = eng::Store::instance();
    store.open(dir);
    if (anyDamagedSettings(dir)) {
        ++check.torn;
        std::printf("trial %d: the settings file was unreadable\n", trial);
    }
    store.open("");
}

using Documents = std::map<std::string, std::vector<char>>;

// Starts the feed server of a play-through's arguments (FEED_SERVER PANCAKE SCENARIO ROOT ...)
// and fetches the documents it serves: 0, or the exit code of a run that cannot go on.
int startFeed(const char* mode, const std::vector<std::string>& args, FeedServer& server,
              Documents& documents) {
    if (args.size() < 4) {
        std::fprintf(stderr, "kill_trials %s TRIALS FEED_SERVER PANCAKE SCENARIO ROOT\n", mode);
        return 2;
    }
    if (!server.start(args[0], args[3])) {
        std::fprintf(stderr, "kill_trials: the feed server did not start\n");
        return 1;
    }
    documents = servedDocuments(server.address);
    if (documents.size() != 3) {
        std::fprintf(stderr, "kill_trials: the feed server did not serve the documents\n");
        return 1;
    }
    return 0;
}

int runPlaythroughTrials(int trials, const std::vector<std::string>& args) {
    FeedServer server;
    Documents documents;
    if (int code = startFeed("playthrough", args, server, documents)) return code;
    auto random = seededRandom();
    std::string dir = makeScratchDir("pancake-kill-play");
    std::vector<std::string> game = {args[1], "--feed",     server.address, "--data-dir",
                                     dir,     "--scenario", args[2]};
    game.insert(game.end(), args.begin() + 4, args.end());

    // One whole run first: how long a play-through takes, and that it passes at all.
    auto started = Clock::now();
    int status = waitFor(spawn(game, false).pid);
    double runMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    FileCheck check;
    checkFiles(dir, documents, 0, check);
    if (status != 0 || check.whole.size() < 5) {
        std::fprintf(stderr, "kill_trials: the play-through failed (exit %d, %zu files)\n", status,
                     check.whole.size());
        return 1;
    }
    std::uniform_real_distribution<double> killAt(0, runMs);
    int temporaries = 0;
    for (int trial = 1; trial <= trials; ++trial) {
        Child play = spawn(game, false);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(killAt(random)));
        ::kill(play.pid, SIGKILL);
        waitFor(play.pid);
        temporaries += staleTemporaries(dir);
        checkFiles(dir, documents, trial, check);
    }
    // A last start that runs to its end cleans up after the killed ones.
    status = waitFor(spawn(game, false).pid);
    bool cleaned = staleTemporaries(dir) == 0;
    checkFiles(dir, documents, trials + 1, check);
    fs::remove_all(dir);
    std::printf(
        "playthrough: %d trials killed within a %.0f ms run, %d files checked, %d torn, %d lost; "
        "%d stale temporaries found, %s by the last start (exit %d)\n",
        trials, runMs, check.checked, check.torn, check.lost, temporaries,
        cleaned ? "all removed" : "NOT removed", status);
    return check.torn + check.lost == 0 && cleaned && status == 0 ? 0 : 1;
}

// ---- SIGINT and SIGTERM ----------------------------------------------------------------------

// Waits until the game has begun its trace (its signal handlers are in place by then); false
// when it ended first or nothing came within a minute.
bool waitForTrace(const std::string& path, pid_t pid) {
    auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < giveUp) {
        if (fs::exists(path) && fs::file_size(path) > 0) return true;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Every line is one JSON object and the last one is the run's end.
bool traceIsWhole(const std::string& path) {
    auto bytes = eng::FileUtils::instance().getString(path);
    if (bytes.empty() || bytes.back() != '\n') return false;
    std::string last;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        rapidjson::Document line;
        line.Parse(bytes.c_str() + at, end - at);
        if (line.HasParseError() || !line.IsObject()) return false;
        last = line.HasMember("ev") && line["ev"].IsString() ? line["ev"].GetString() : "";
        at = end + 1;
    }
    return last == "end";
}

int runSignalTrials(int trials, const std::vector<std::string>& args) {
    FeedServer server;
    Documents documents;
    if (int code = startFeed("signals", args, server, documents)) return code;
    auto random = seededRandom();
    std::string dir = makeScratchDir("pancake-kill-signals");
    // The play-through, then a long idle tail: a signal always finds the run under way.
    std::string scenario = dir + "-scenario.txt";
    {
        std::string text = eng::FileUtils::instance().getString(args[2]);
        text += "\nrepeat 1000000 wait 3600\n";
        eng::FileUtils::instance().writeData(scenario, text.data(), text.size());
    }
    std::string trace = dir + "/trace.jsonl";
    std::vector<std::string> game = {args[1],      "--feed", server.address, "--data-dir", dir,
                                     "--scenario", scenario, "--trace",      trace};
    game.insert(game.end(), args.begin() + 4, args.end());

    std::uniform_int_distribution<int> delayMs(0, 3000);
    FileCheck check;
    int wrongStatus = 0, tornTraces = 0, temporaries = 0;
    for (int trial = 1; trial <= trials; ++trial) {
        int signal = trial % 2 ? SIGINT : SIGTERM;
        fs::remove(trace);
        Child play = spawn(game, false);
        bool running = waitForTrace(trace, play.pid);
        if (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            ::kill(play.pid, signal);
        }
        int status = running ? waitFor(play.pid) : -2;
        if (status != 128 + signal) {
            ++wrongStatus;
            std::printf("trial %d: %s gave exit %d (-1: killed by it, -2: it never ran)\n", trial,
                        signal == SIGINT ? "SIGINT" : "SIGTERM", status);
        }
        if (running && !traceIsWhole(trace)) {
            ++tornTraces;
            std::printf("trial %d: the trace is not whole\n", trial);
        }
        temporaries += staleTemporaries(dir);
        checkFiles(dir, documents, trial, check);
    }
    fs::remove_all(dir);
    fs::remove(scenario);
    std::printf(
        "signals: %d trials (SIGINT and SIGTERM in turn), %d with the wrong exit status, %d "
        "traces not whole; %d files checked, %d torn, %d lost; %d temporaries left\n",
        trials, wrongStatus, tornTraces, check.checked, check.torn, check.lost, temporaries);
    return wrongStatus + tornTraces + check.torn + check.lost + temporaries == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "store-writer" && argc == 3) runStoreWriter(argv[2]);
    int trials = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "store" && trials > 0)
        return runStoreTrials("/proc/self/exe", trials, argc > 3 ? std::atoi(argv[3]) : 150);
    if (mode == "playthrough" && trials > 0)
        return runPlaythroughTrials(trials, std::vector<std::string>(argv + 3, argv + argc));
    if (mode == "signals" && trials > 0)
        return runSignalTrials(trials, std::vector<std::string>(argv + 3, argv + argc));
    std::fprintf(stderr,
                 "usage: kill_trials store TRIALS [MAX_MS] | playthrough TRIALS ... | signals "
                 "TRIALS ...\n");
    return 2;
}
