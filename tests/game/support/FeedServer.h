#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The publisher's web service on loopback for the scene tests, started on a free port in a
// thread of its own. It serves a feed folder laid out like tools/feed-server/sample (api/*.json
// for the three documents, pictures/ for what they name) and documents or pictures set in
// memory, which take precedence. "{BASE}" in a document becomes this server's address.
//
// It counts the requests per path, records when each one was being answered (to tell whether
// requests overlapped), and can fail, delay or hold chosen paths until released.
class FeedServer {
  public:
    static constexpr const char* kMoreGames = "/webservice/api/moregames/35";
    static constexpr const char* kBanner = "/webservice/api/banner/35";
    static constexpr const char* kSingleGame = "/webservice/api/singlegame/35";

    FeedServer();
    ~FeedServer();
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    // "http://127.0.0.1:PORT", what GameOptions.feed takes.
    std::string base() const;
    // The sample feed of tools/feed-server.
    static std::string sampleFolder();
    void serveFolder(const std::string& root);

    // Answers `path` with this body (documents get {BASE} replaced).
    void setDocument(const std::string& path, const std::string& body, int status = 200);
    void setPicture(const std::string& path, const std::string& bytes, int status = 200);
    // Answers `path` with this status and an empty body.
    void fail(const std::string& path, int status = 500);
    void delay(const std::string& path, std::chrono::milliseconds wait);
    // Every request for a path that starts with `prefix` waits for release().
    void hold(const std::string& prefix);
    void release();

    // Answered requests for `path`.
    int requests(const std::string& path) const;
    // Requests for `path` that have come in, answered or not (held ones too).
    int arrivals(const std::string& path) const;
    int requestsUnder(const std::string& prefix) const;
    // Paths in the order the requests came in.
    std::vector<std::string> requestLog() const;
    // The most requests under `prefix` that were being answered at one moment.
    int maxOverlap(const std::string& prefix) const;

    // A small PNG of one colour.
    static std::string png(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                           unsigned char a = 255);

  private:
    struct Answer {
        int status = 200;
        std::string body;
        std::string type;
    };
    struct Visit {
        std::string path;
        std::chrono::steady_clock::time_point start, end;
    };

    void answer(const httplib::Request& req, httplib::Response& res);
    bool find(const std::string& path, Answer& out) const;
    bool fromFolder(const std::string& path, Answer& out) const;
    void waitIfHeld(const std::string& path);
    std::string withBase(std::string body) const;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, std::chrono::milliseconds> delays_;
    std::set<std::string> held_;
    std::string folder_;
    std::vector<Visit> visits_;
    std::map<std::string, int> arrivals_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};
