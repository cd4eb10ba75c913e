#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

namespace eng {

class Image;
struct ImageLimits;

struct HttpResponse {
    bool succeeded = false;   // the transfer completed, whatever the HTTP code
    long responseCode = 0;    // the HTTP code (0 when no answer came)
    std::string errorBuffer;  // why the transfer failed
    std::vector<char> data;   // the body, byte for byte
    std::string url;
    std::string tag;
    // getPicture(): the body decoded and premultiplied on the worker; null when the transfer or
    // the HTTP code failed, or the body is no picture within the limits.
    std::shared_ptr<Image> picture;
    // getJson(): the body parsed on the worker (JsonReader: malformed UTF-8 mended); null when the
    // transfer or the HTTP code failed or the body is no JSON within the depth, with the reason in
    // jsonError.
    std::shared_ptr<const rapidjson::Document> json;
    std::string jsonError;
};

// What getJson() accepts: a longer body fails the transfer, deeper nesting fails the parse.
struct JsonLimits {
    size_t maxBodyBytes;
    int maxDepth;
};

// HTTP GET on a background worker. Callbacks run on the main thread, from
// MainQueue::runPending(), in the order in which the transfers complete. Requests are never
// cancelled: a callback whose requester may be gone holds a weak_ptr to it.
class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& instance();
    ~HttpClient();

    void get(const std::string& url, const std::string& tag, Callback cb);
    // The same, and the body is decoded as a picture on the worker thread, so that the main
    // thread only uploads it (HttpResponse::picture).
    void getPicture(const std::string& url, const std::string& tag, ImageLimits limits,
                    Callback cb);
    // The same, and the body is parsed as JSON on the worker thread (HttpResponse::json), within
    // limits of its own.
    void getJson(const std::string& url, const std::string& tag, JsonLimits limits, Callback cb);
    // Both apply to requests sent afterwards. Defaults: 10 s to connect, 30 s in all.
    void setTimeouts(long connectSeconds, long totalSeconds);
    // A longer body fails the transfer (default 8 MiB).
    void setMaxBodyBytes(size_t bytes);
    // Sent, but whose callback has not run yet.
    size_t inFlight() const;
    // Main thread: runs the main queue until nothing is in flight; false on time-out.
    bool waitIdle(double seconds);
    // Stops the worker (transfers still running are dropped, their callbacks never run).
    // The next get() starts a new one.
    void shutdown();

  private:
    struct Transfer;
    class Worker;

    HttpClient();
    struct Decoding;  // what the worker makes of the body
    void send(const std::string& url, const std::string& tag, const Decoding& decoding,
              Callback cb);

    mutable std::mutex mutex_;
    std::unique_ptr<Worker> worker_;
    long connectTimeout_ = 10, totalTimeout_ = 30;
    size_t maxBodyBytes_ = 8u << 20;
    std::shared_ptr<std::atomic<size_t>> inFlight_;
};

}  // namespace eng
