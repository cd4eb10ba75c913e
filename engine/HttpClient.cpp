/*
 * Sends HTTP GETs from one worker thread and hands the answers to the main queue. send() builds a
 * Transfer, configures its curl handle and gives it to the Worker, whose loop moves it from
 * incoming_ to running_. When curl reports the end, complete() fills in the response and does any
 * picture or JSON decoding, then deliver() posts the callback. The client's mutex guards its
 * settings and the worker pointer, the worker's own mutex its queue and stop flag. A token travels
 * with each request and keeps it counted as in flight.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "engine/Image.h"
#include "engine/JsonReader.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"

namespace eng {
namespace {

// Counts a request from get() until its callback has run, or until the response is dropped
// (the worker shut down, the main queue was cleared).
class InFlightToken {
  public:
    explicit InFlightToken(std::shared_ptr<std::atomic<size_t>> counter)
        : counter_(std::move(counter)) {
        ++*counter_;
    }
    ~InFlightToken() { --*counter_; }
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;

  private:
    // Shared with the client, so a token still waiting in the main queue has a valid counter even
    // after the client is gone.
    std::shared_ptr<std::atomic<size_t>> counter_;
};

constexpr long kMaxRedirects = 3;
// Set for the first URL and for redirects alike, so a redirect cannot switch to another scheme
// such as file.
constexpr const char* kAllowedProtocols = "http,https";

}  // namespace

// At most one of the two is set by the public calls; with both empty the body is handed over as it
// came.
struct HttpClient::Decoding {
    std::optional<ImageLimits> picture;
    std::optional<JsonLimits> json;
};

// One request with its curl handle, from send() to deliver(). curl keeps raw pointers to this
// object and to errorText, so it must stay at one address: it is held by unique_ptr and only the
// pointer moves.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    HttpResponse response;
    Callback callback;
    size_t maxBodyBytes = 0;
    std::optional<ImageLimits> pictureLimits;  // decode the body on the worker
    std::optional<JsonLimits> jsonLimits;      // parse it there
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
    std::shared_ptr<InFlightToken> token;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    // curl calls this for each piece of the body. With a cap of 100 bytes and 90 stored, a piece
    // of 10 still fits, while one of 20 would make 110 and is refused whole.
    static size_t onBody(char* bytes, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t length = size * count;
        if (self->response.data.size() + length > self->maxBodyBytes) {
            // curl reports the abort as a plain write error; the flag lets complete() name the
            // real reason.
            self->overCap = true;
            return 0;  // aborts the transfer
        }
        self->response.data.insert(self->response.data.end(), bytes, bytes + length);
        return length;
    }

    // Needs response.url and maxBodyBytes already filled in, since both go to curl here. The size
    // option can refuse an answer by its announced length, while onBody() counts the bytes that
    // really arrive.
    bool configure(long connectTimeout, long totalTimeout) {
        easy = curl_easy_init();
        if (!easy) return false;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            // After the first refused option the rest are skipped and the request fails, so it is
            // never sent with only some of its settings.
            ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, response.url.c_str());
        set(CURLOPT_PRIVATE, static_cast<void*>(this));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_CONNECTTIMEOUT, connectTimeout);
        set(CURLOPT_TIMEOUT, totalTimeout);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
        set(CURLOPT_ERRORBUFFER, errorText);
        set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(this));
        return ok;
    }

    // Turns curl's result into the response; must run before deliver(), which moves the response
    // away. Also used for requests that never started, hence the check for a null handle.
    void complete(CURLcode result) {
        long code = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        response.responseCode = code;
        // Concerns the transfer only: a 404 with a page counts as succeeded and keeps its body.
        response.succeeded = result == CURLE_OK;
        if (overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.errorBuffer =
                "response body larger than " + std::to_string(maxBodyBytes) + " bytes";
        } else if (!response.succeeded) {
            // errorText holds curl's detailed message; when curl left it empty, the general text
            // for the code is used.
            response.errorBuffer = errorText[0] ? errorText : curl_easy_strerror(result);
        }
        // A broken transfer may have stored part of the body; it is dropped so that no callback
        // takes it for the whole.
        if (!response.succeeded) response.data.clear();
        if (pictureLimits) decodePicture();
        if (jsonLimits) parseJson();
    }

    // Gate for decoding: the transfer succeeded, the code is 200 to 299 and there is a body. A 204
    // with no body therefore gives neither picture nor JSON.
    bool answered() const {
        return response.succeeded && response.responseCode >= 200 && response.responseCode < 300 &&
               !response.data.empty();
    }

    // On the worker: the main thread only reads the document model.
    void parseJson() {
        // jsonError stays empty in this case; the cause shows in errorBuffer or responseCode.
        if (!answered()) return;
        auto doc = std::make_shared<rapidjson::Document>();
        if (JsonReader::parse(response.data.data(), response.data.size(), *doc, &response.jsonError,
                              jsonLimits->maxDepth))
            response.json = std::move(doc);
    }

    // On the worker: the main thread only uploads what arrives.
    void decodePicture() {
        if (!answered()) return;
        auto image = std::make_shared<Image>();
        // The picture's byte limit is checked here, not during the transfer: a body below the
        // client's cap but above this limit arrives in data with a null picture.
        if (!image->initWithBytes(reinterpret_cast<const unsigned char*>(response.data.data()),
                                  response.data.size(), *pictureLimits))
            return;
        image->premultiply();
        response.picture = std::move(image);
    }

    // Hands the response to the main thread; the token stays counted until the callback ran.
    void deliver() {
        // The closure takes over response, callback and token, so it does not depend on this
        // Transfer, which may be destroyed right after posting.
        auto work = [response = std::move(response), callback = std::move(callback),
                     token = std::move(token)]() mutable {
            Observer::emit("http-done", {{"url", response.url},
                                         {"ok", response.succeeded},
                                         {"code", static_cast<int>(response.responseCode)}});
            if (callback) callback(response);
            // Released only after the callback, so waitIdle() cannot report idle while a callback
            // is still to run.
            token.reset();
        };
        MainQueue::instance().post(std::move(work));
    }
};

// One thread drives every transfer through a curl multi handle, so slow answers do not hold
// up quick ones and responses are delivered as they complete.
class HttpClient::Worker {
  public:
    // The thread starts inside the constructor and uses the other members at once, so thread_ must
    // stay the last one declared.
    Worker() : multi_(curl_multi_init()), thread_([this] { run(); }) {}

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        // Ends a poll that is waiting, which could otherwise hold up the join for as much as a
        // second.
        if (multi_) curl_multi_wakeup(multi_);
        thread_.join();
        // The thread has ended, so running_ can be touched here. Handles leave the multi handle
        // first, then clear() frees them, and the multi handle goes last. Dropping the transfers
        // also releases their tokens.
        for (auto& [easy, transfer] : running_) curl_multi_remove_handle(multi_, easy);
        running_.clear();
        incoming_.clear();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void add(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // request added just before the wait is not delayed.
        if (multi_) curl_multi_wakeup(multi_);
    }

  private:
    void run() {
        if (!multi_) return;
        while (takeIncoming()) {
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            deliverCompleted();
            // Sleeps until there is network activity, a wakeup, or one second has passed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // False once the worker is stopping.
    bool takeIncoming() {
        std::deque<std::unique_ptr<Transfer>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return false;
            // Swapping keeps the lock short: callers of add() do not wait while curl takes the new
            // handles.
            batch.swap(incoming_);
        }
        for (auto& transfer : batch) {
            CURL* easy = transfer->easy;
            if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
                // A handle curl refuses still gets its answer, as a failed response through the
                // main queue.
                transfer->complete(CURLE_FAILED_INIT);
                transfer->deliver();
                continue;
            }
            running_[easy] = std::move(transfer);
        }
        return true;
    }

    void deliverCompleted() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = running_.find(message->easy_handle);
            if (it == running_.end()) continue;
            // Ownership moves to this scope, so the easy handle is freed at the end of the pass.
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            running_.erase(it);
            curl_multi_remove_handle(multi_, transfer->easy);
            transfer->complete(message->data.result);
            transfer->deliver();
        }
    }

    CURLM* multi_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::map<CURL*, std::unique_ptr<Transfer>> running_;  // worker thread only
    std::thread thread_;
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : inFlight_(std::make_shared<std::atomic<size_t>>(0)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Built first, so it outlives this client at exit (responses are posted to it).
    MainQueue::instance();
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::get(const std::string& url, const std::string& tag, Callback cb) {
    send(url, tag, Decoding{}, std::move(cb));
}

void HttpClient::getPicture(const std::string& url, const std::string& tag, ImageLimits limits,
                            Callback cb) {
    send(url, tag, Decoding{limits, std::nullopt}, std::move(cb));
}

void HttpClient::getJson(const std::string& url, const std::string& tag, JsonLimits limits,
                         Callback cb) {
    send(url, tag, Decoding{std::nullopt, limits}, std::move(cb));
}

void HttpClient::send(const std::string& url, const std::string& tag, const Decoding& decoding,
                      Callback cb) {
    Observer::emit("http", {{"url", url}, {"tag", tag}});
    auto transfer = std::make_unique<Transfer>();
    transfer->response.url = url;
    transfer->response.tag = tag;
    transfer->pictureLimits = decoding.picture;
    transfer->jsonLimits = decoding.json;
    transfer->callback = std::move(cb);
    // Counted before anything can fail, so a request that cannot be configured is also in flight
    // until its callback has run.
    transfer->token = std::make_shared<InFlightToken>(inFlight_);

    std::lock_guard<std::mutex> lock(mutex_);
    // The smaller cap wins: with the client at 8 MiB and a JSON limit of 1 MiB, the transfer stops
    // at 1 MiB.
    transfer->maxBodyBytes =
        decoding.json ? std::min(maxBodyBytes_, decoding.json->maxBodyBytes) : maxBodyBytes_;
    if (!transfer->configure(connectTimeout_, totalTimeout_)) {
        transfer->complete(CURLE_FAILED_INIT);
        // Even this failure goes through the main queue, so the callback does not run inside the
        // caller's get().
        transfer->deliver();
        return;
    }
    // Created on first use and again after shutdown(). The lock is held through add(), so
    // shutdown() cannot take the worker away in between.
    if (!worker_) worker_ = std::make_unique<Worker>();
    worker_->add(std::move(transfer));
}

void HttpClient::setTimeouts(long connectSeconds, long totalSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

void HttpClient::setMaxBodyBytes(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxBodyBytes_ = bytes;
}

size_t HttpClient::inFlight() const {
    return inFlight_->load();
}

bool HttpClient::waitIdle(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The queue runs before the checks, so even a wait of 0 seconds delivers what is ready. A
        // callback that sends a new request raises the count again and prolongs the wait.
        MainQueue::instance().runPending();
        if (inFlight() == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void HttpClient::shutdown() {
    std::unique_ptr<Worker> worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        worker = std::move(worker_);
    }
    // Joins the thread outside the lock, so other threads can still use the client meanwhile.
    worker.reset();
}

}  // namespace eng
