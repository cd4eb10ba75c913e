/*
 * Runs an HTTP server whose one catch-all route passes each request to answer(). There a request
 * is counted as arrived, waits out any hold and then any delay, gets its reply from memory or the
 * folder, and is logged as a visit with its start and end. The test thread changes the replies and
 * reads the logs meanwhile, so mutex_ guards that shared state and is let go during the waits. The
 * counting methods work from the finished visits, except arrivals().
 */
#include "support/FeedServer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/Image.h"

namespace {

const std::map<std::string, std::string>& documentFiles() {
    static const std::map<std::string, std::string> files = {
        {FeedServer::kMoreGames, "api/moregames.json"},
        {FeedServer::kBanner, "api/banner.json"},
        {FeedServer::kSingleGame, "api/singlegame.json"},
    };
    return files;
}

// An empty file still counts as read. When the file can't be opened, `out` is left as it was.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), {});
    return true;
}

// An `s` shorter than the prefix doesn't match, and an empty prefix matches every path, so
// hold("") holds all requests.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

FeedServer::FeedServer() {
    server_.Get(".*",
                [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    // One request a connection: a kept-alive connection would hold stop() for its time-out.
    server_.set_keep_alive_max_count(1);
    // Binding comes before the thread starts, so port_ is set before a handler can read it and
    // base() is right once the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

FeedServer::~FeedServer() {
    // A handler still blocked in waitIfHeld() would keep the server thread from finishing, and
    // join() below would hang.
    release();
    // stop() only ends a server that is already listening.
    for (int i = 0; i < 1000 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    thread_.join();
}

std::string FeedServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string FeedServer::sampleFolder() {
    return std::string(TEST_SOURCE_DIR) + "/../tools/feed-server/sample";
}

void FeedServer::serveFolder(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    folder_ = root;
}

void FeedServer::setDocument(const std::string& path, const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = {status, body, "application/json"};
}

void FeedServer::setPicture(const std::string& path, const std::string& bytes, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = {status, bytes, "image/png"};
}

void FeedServer::fail(const std::string& path, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = {status, "", "text/plain"};
}

// Kept apart from answers_, so a delay also applies to folder files, failures and 404s.
void FeedServer::delay(const std::string& path, std::chrono::milliseconds wait) {
    std::lock_guard<std::mutex> lock(mutex_);
    delays_[path] = wait;
}

void FeedServer::hold(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(prefix);
}

void FeedServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared under the lock, so a waiter can't check held_ and then miss the notification
        // before it sleeps.
        held_.clear();
    }
    released_.notify_all();
}

void FeedServer::waitIfHeld(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait gives up mutex_ while asleep. A path under several held prefixes stays blocked
    // until none of them is left.
    released_.wait(lock, [&] {
        return std::none_of(held_.begin(), held_.end(),
                            [&](const std::string& prefix) { return startsWith(path, prefix); });
    });
}

std::string FeedServer::withBase(std::string body) const {
    const std::string placeholder = "{BASE}";
    std::string address = base();
    for (size_t at = body.find(placeholder); at != std::string::npos;
         at = body.find(placeholder, at + address.size()))
        body.replace(at, placeholder.size(), address);
    return body;
}

// Reads folder_ without locking: the caller must already hold mutex_, which can't be locked twice
// by one thread. The status keeps its default of 200.
bool FeedServer::fromFolder(const std::string& path, Answer& out) const {
    if (folder_.empty()) return false;
    auto doc = documentFiles().find(path);
    if (doc != documentFiles().end()) {
        if (!readFile(folder_ + "/" + doc->second, out.body)) return false;
        out.type = "application/json";
        return true;
    }
    if (!startsWith(path, "/pictures/") || path.find("..") != std::string::npos) return false;
    out.type = "image/png";
    return readFile(folder_ + path, out.body);
}

// False means a 404. A path set by fail() still returns true, with its error status, and hides the
// folder's file.
bool FeedServer::find(const std::string& path, Answer& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = answers_.find(path);
    if (it != answers_.end()) {
        out = it->second;
        return true;
    }
    return fromFolder(path, out);
}

void FeedServer::answer(const httplib::Request& req, httplib::Response& res) {
    // The start is taken before the hold and the delay, so time spent in them counts towards
    // maxOverlap().
    Visit visit{req.path, std::chrono::steady_clock::now(), {}};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the hold, so a test can wait for arrivals() to rise while requests() is
        // still 0.
        ++arrivals_[req.path];
    }
    waitIfHeld(req.path);
    std::chrono::milliseconds wait{0};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto d = delays_.find(req.path);
        if (d != delays_.end()) wait = d->second;
    }
    std::this_thread::sleep_for(wait);

    // Looked up after the waits, so a reply set while the request was held is the one sent.
    Answer a;
    if (find(req.path, a)) {
        res.status = a.status;
        res.set_content(a.type == "application/json" ? withBase(a.body) : a.body, a.type);
    } else {
        res.status = 404;
    }
    // The visit is logged before the handler returns and the reply goes out, so a client that has
    // its reply is already counted.
    visit.end = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    visits_.push_back(std::move(visit));
}

int FeedServer::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(visits_.begin(), visits_.end(),
                                          [&](const Visit& v) { return v.path == path; }));
}

int FeedServer::arrivals(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = arrivals_.find(path);
    return it == arrivals_.end() ? 0 : it->second;
}

int FeedServer::requestsUnder(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(visits_.begin(), visits_.end(), [&](const Visit& v) {
        return startsWith(v.path, prefix);
    }));
}

std::vector<std::string> FeedServer::requestLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // visits_ is in order of completion, so a copy is sorted by start. Requests still being
    // answered are missing.
    std::vector<Visit> sorted = visits_;
    std::sort(sorted.begin(), sorted.end(),
              [](const Visit& a, const Visit& b) { return a.start < b.start; });
    std::vector<std::string> paths;
    for (const auto& v : sorted) paths.push_back(v.path);
    return paths;
}

int FeedServer::maxOverlap(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // +1 at each start, -1 at each end; an end at the very moment of a start comes first.
    std::vector<std::pair<std::chrono::steady_clock::time_point, int>> edges;
    for (const auto& v : visits_) {
        if (!startsWith(v.path, prefix)) continue;
        edges.push_back({v.start, +1});
        edges.push_back({v.end, -1});
    }
    // Pairs sort by time, then by -1 before +1. Visits 0-10, 5-15 and 10-20 give running totals 1,
    // 2, 1, 2, 1, 0, so the result is 2.
    std::sort(edges.begin(), edges.end());
    int now = 0, most = 0;
    for (const auto& e : edges) most = std::max(most, now += e.second);
    return most;
}

std::string FeedServer::png(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                            unsigned char a) {
    static std::atomic<int> serial{0};
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    // The process id and the serial number keep parallel test runs and repeated calls from sharing
    // a file.
    auto path =
        std::filesystem::temp_directory_path() /
        ("pancake-feed-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".png");
    std::string bytes;
    if (eng::Image::savePNG(path.string(), w, h, rgba.data())) readFile(path.string(), bytes);
    // With an error code, a failed removal doesn't throw. If saving failed, the result is an empty
    // string.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return bytes;
}
