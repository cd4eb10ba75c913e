#include "engine/HttpClient.h"

#include <gtest/gtest.h>

// Debian's cpp-httplib is a compiled library: these tests need engine_tests linked with it
// (pkg-config cpp-httplib, whose flags define CPPHTTPLIB_OPENSSL_SUPPORT) or PANCAKE_HAVE_HTTPLIB.
#if defined(PANCAKE_HAVE_HTTPLIB) || defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include <png.h>

#include "engine/Image.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"

namespace {

using eng::HttpClient;
using eng::HttpResponse;
using eng::MainQueue;

std::string patternedBody(size_t size) {
    std::string body(size, '\0');
    // The very first byte is NUL, so code that treats the body as a C string would deliver
    // nothing. As 7 and 256 have no common factor, all byte values occur in each run of 256.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7) % 256);  // has NULs
    return body;
}

// A PNG of w x h pixels, all of one straight colour.
std::string pngOf(int w, int h, const unsigned char rgba[4]) {
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(w);
    png.height = png_uint_32(h);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Called twice: with no buffer, libpng only works out the size, and the second call writes
    // into a string of that size. A row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    return bytes;
}

// A port on loopback that nobody listens on.
int closedPort() {
    // The port is left at 0, so the system picks a free one, which getsockname() then reads back.
    // The socket never listens and is closed again, so a connection to that port is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().clear();
        server.Get("/body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(patternedBody(300000), "application/octet-stream");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2000, 'x'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: the cap must hold while the body streams in.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string part(500, 'y');
                for (int i = 0; i < 4; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        // Bodies of a given size, with their length announced or streamed in two parts without one.
        server.Get(R"(/size/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 's'), "text/plain");
        });
        server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t size = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("text/plain", [size](size_t, httplib::DataSink& sink) {
                std::string part(size / 2, 'c');
                sink.write(part.data(), part.size());
                part.assign(size - size / 2, 'c');
                sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server.Get(R"(/delay/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
            res.set_content(req.matches[1].str(), "text/plain");
        });
        server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1]);
            if (left == 0) return res.set_content("arrived", "text/plain");
            res.set_redirect("/redirect/" + std::to_string(left - 1));
        });
        // Held until the test lets it go (or the test ends).
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(slowMutex);
            slowReleased.wait(lock, [this] { return releaseSlow; });
            res.set_content("late", "text/plain");
        });
        // Each answered only once the test opens its gate, so the order in which the transfers
        // complete is the test's to choose.
        server.Get(R"(/gate/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            std::unique_lock<std::mutex> lock(slowMutex);
            ++gatesReached;
            slowReleased.notify_all();
            slowReleased.wait(lock, [&] { return releaseSlow || opened.count(name) > 0; });
            res.set_content(name, "text/plain");
        });
        server.Get(R"(/picture/(\d+)x(\d+))", [](const httplib::Request& req,
                                                 httplib::Response& res) {
            const unsigned char halfRed[4] = {200, 100, 50, 128};
            res.set_content(pngOf(std::stoi(req.matches[1]), std::stoi(req.matches[2]), halfRed),
                            "image/png");
        });
        // An error page that happens to be a valid picture.
        server.Get(R"(/status/(\d+)/picture)",
                   [](const httplib::Request& req, httplib::Response& res) {
                       const unsigned char halfRed[4] = {200, 100, 50, 128};
                       res.status = std::stoi(req.matches[1]);
                       res.set_content(pngOf(16, 16, halfRed), "image/png");
                   });
        server.set_keep_alive_max_count(1);  // no idle connection holds up stop()
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
    }

    void TearDown() override {
        {
            // The flag changes under the mutex, so the waiting handler cannot miss it between its
            // check and its sleep. The lock is released before the notification, so the woken
            // handler can take it at once.
            std::lock_guard<std::mutex> lock(slowMutex);
            releaseSlow = true;
        }
        slowReleased.notify_all();
        // Requests still out are finished while the server can answer them, and only then is it
        // stopped.
        client.waitIdle(10);
        // The client is a shared instance, so the limits some tests lower are raised again for the
        // next one.
        client.setTimeouts(10, 30);
        client.setMaxBodyBytes(8u << 20);
        eng::Observer::setSink(nullptr);
        // Makes listen_after_bind() return. Joining the thread before this would wait for ever.
        server.stop();
        serverThread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    HttpResponse fetch(const std::string& address) {
        HttpResponse got;
        // Filled by reference from the callback. That works because waitIdle() runs the callbacks
        // on this thread before it returns. If it gives up after 10 s, the response keeps its
        // default values.
        client.get(address, "GET test1", [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(client.waitIdle(10)) << address;
        return got;
    }

    HttpClient& client = HttpClient::instance();
    httplib::Server server;
    int port = 0;
    std::thread serverThread;
    // Runs the main queue until `done` holds; false when it has not after `seconds` (a
    // safety net against a hang, not a measure of speed).
    template <class Done>
    bool runUntil(Done done, double seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            MainQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void openGate(const std::string& name) {
        std::lock_guard<std::mutex> lock(slowMutex);
        opened.insert(name);
        slowReleased.notify_all();
    }
    bool gatesReachedAre(int n) {
        std::unique_lock<std::mutex> lock(slowMutex);
        return slowReleased.wait_for(lock, std::chrono::seconds(60),
                                     [&] { return gatesReached == n; });
    }

    std::mutex slowMutex;
    std::condition_variable slowReleased;
    bool releaseSlow = false;
    int gatesReached = 0;
    std::set<std::string> opened;
};

TEST_F(HttpClientTest, DeliversTheBodyByteForByteAndReportsBothEnds) {
    std::vector<std::string> events;
    // Fields are read by position: address and tag at the start of a request, and address, success
    // and response code at its end.
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& f) {
        if (ev == "http") {
            events.push_back(ev + " " + std::get<std::string>(f.at(0).second) + " " +
                             std::get<std::string>(f.at(1).second));
        } else if (ev == "http-done") {
            events.push_back(ev + " " + std::get<std::string>(f.at(0).second) + " " +
                             (std::get<bool>(f.at(1).second) ? "ok " : "failed ") +
                             std::to_string(std::get<int>(f.at(2).second)));
        }
    });
    HttpResponse got;
    client.get(url("/body"), "GET test1", [&](const HttpResponse& r) { got = r; });
    // Counted as soon as get() returns, and no longer once the callback has run.
    EXPECT_EQ(client.inFlight(), 1u);
    ASSERT_TRUE(client.waitIdle(10));
    EXPECT_EQ(client.inFlight(), 0u);

    EXPECT_TRUE(got.succeeded);
    EXPECT_EQ(got.responseCode, 200);
    EXPECT_EQ(got.url, url("/body"));
    EXPECT_EQ(got.tag, "GET test1");
    std::string expected = patternedBody(300000);
    // Fatal, because std::equal below takes its length from the received data and would read past
    // the expected body if that were longer.
    ASSERT_EQ(got.data.size(), expected.size());
    EXPECT_TRUE(std::equal(got.data.begin(), got.data.end(), expected.begin()));
    EXPECT_EQ(events, (std::vector<std::string>{"http " + url("/body") + " GET test1",
                                                "http-done " + url("/body") + " ok 200"}));
}

TEST_F(HttpClientTest, OutcomesOfAnsweredAndFailedRequests) {
    client.setMaxBodyBytes(1000);
    struct Case {
        std::string address;
        bool succeeded;
        long code;
        std::string body;
        std::string errorContains;
    };
    // Success means that an answer arrived whole, whatever its code, so a 404 counts as one. Three
    // redirects are followed, while a fourth fails with the 302 it stopped at. Without a
    // connection the code is 0. A body over the cap fails with its code of 200 kept but no data.
    // The fragments "onnect" and "rotocol" leave out the first letter and so match either case.
    const Case cases[] = {
        {url("/missing"), true, 404, "", ""},  // the game reads the code itself
        {url("/redirect/3"), true, 200, "arrived", ""},
        {url("/redirect/4"), false, 302, "", "redirect"},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", false, 0, "", "onnect"},
        {url("/big"), false, 200, "", "larger than 1000 bytes"},
        {url("/big-chunked"), false, 200, "", "larger than 1000 bytes"},
        // The cap's edge: exactly the cap is a whole body, one byte more is refused.
        {url("/size/1000"), true, 200, std::string(1000, 's'), ""},
        {url("/size/1001"), false, 200, "", "larger than 1000 bytes"},
        {url("/chunked/1000"), true, 200, std::string(1000, 'c'), ""},
        {url("/chunked/1001"), false, 200, "", "larger than 1000 bytes"},
        {"file:///etc/passwd", false, 0, "", "rotocol"},
        {"", false, 0, "", "URL"},
    };
    for (const auto& c : cases) {
        HttpResponse got = fetch(c.address);
        EXPECT_EQ(got.succeeded, c.succeeded) << c.address;
        EXPECT_EQ(got.responseCode, c.code) << c.address;
        EXPECT_EQ(std::string(got.data.begin(), got.data.end()), c.body) << c.address;
        // A row that names no error text also demands that the client left none.
        if (c.errorContains.empty()) {
            EXPECT_EQ(got.errorBuffer, "") << c.address;
        } else {
            EXPECT_NE(got.errorBuffer.find(c.errorContains), std::string::npos)
                << c.address << ": " << got.errorBuffer;
        }
    }
}

// The server holds its answer for as long as the test runs: only the client's own time-out can
// end the transfer, and it must, while the answer is still held.
TEST_F(HttpClientTest, ASlowServerRunsIntoTheTotalTimeOut) {
    client.setTimeouts(2, 1);
    HttpResponse got;
    bool called = false;
    client.get(url("/slow"), "", [&](const HttpResponse& r) {
        got = r;
        called = true;
    });
    ASSERT_TRUE(runUntil([&] { return called; }));
    {
        std::lock_guard<std::mutex> lock(slowMutex);
        EXPECT_FALSE(releaseSlow);
    }
    EXPECT_FALSE(got.succeeded);
    EXPECT_TRUE(got.data.empty());
    EXPECT_NE(got.errorBuffer.find("timed out"), std::string::npos) << got.errorBuffer;
}

// The worker decodes (and premultiplies) a picture before its answer reaches the main thread,
// within the caps the request names; the body is still there as it came.
TEST_F(HttpClientTest, PicturesAreDecodedOnTheWorkerWithinTheirCaps) {
    struct Case {
        const char* path;
        eng::ImageLimits limits;
        int width;  // 0: no picture
    } cases[] = {
        {"/picture/64x48", eng::Image::networkIconLimits(), 64},
        {"/picture/1024x1024", eng::Image::networkIconLimits(), 0},
        {"/picture/1024x1024", eng::Image::networkLimits(), 1024},
        {"/picture/2049x16", eng::Image::networkLimits(), 0},
        {"/body", eng::Image::networkLimits(), 0},
        {"/missing.png", eng::Image::networkLimits(), 0},
        // A picture sent with an error status is no answer.
        {"/status/404/picture", eng::Image::networkLimits(), 0},
        {"/status/500/picture", eng::Image::networkLimits(), 0},
        {"/status/299/picture", eng::Image::networkLimits(), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse got;
        bool decodedBeforeTheMainThread = false;
        client.getPicture(url(c.path), "", c.limits, [&](const HttpResponse& r) {
            decodedBeforeTheMainThread = r.picture != nullptr;
            got = r;
        });
        ASSERT_TRUE(client.waitIdle(10));
        EXPECT_EQ(decodedBeforeTheMainThread, c.width > 0);
        if (c.width == 0) continue;
        EXPECT_EQ(got.picture->width(), c.width);
        EXPECT_TRUE(got.picture->isPremultiplied());
        const auto& px = got.picture->rgba();
        EXPECT_EQ(px[0], 100);  // 200 at half opacity
        EXPECT_EQ(px[3], 128);
        EXPECT_FALSE(got.data.empty());
    }
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsideRunPendingOnTheCallingThread) {
    std::thread::id ranOn;
    client.get(url("/delay/0"), "",
               [&](const HttpResponse&) { ranOn = std::this_thread::get_id(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Watches the queue without running it, where waitIdle() would already deliver the callback.
    // The deadline keeps a lost answer from hanging the test.
    while (MainQueue::instance().pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(MainQueue::instance().pending(), 1u);
    // A default thread id stands for no thread, so this shows the callback has not run.
    EXPECT_EQ(ranOn, std::thread::id());  // complete, but waiting for the main thread
    // A request counts as in flight until its callback has run, not just until its transfer is
    // complete.
    EXPECT_EQ(client.inFlight(), 1u);
    MainQueue::instance().runPending();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(client.inFlight(), 0u);
}

// Three transfers out at once, answered in another order than they were sent: each callback
// comes as its own transfer completes, and an unanswered one holds up none of the others.
TEST_F(HttpClientTest, CallbacksComeInTheOrderTheTransfersComplete) {
    std::vector<std::string> order;
    for (const char* name : {"first", "second", "third"}) {
        client.get(url(std::string("/gate/") + name), name,
                   [&](const HttpResponse& r) { order.push_back(r.tag); });
    }
    ASSERT_TRUE(gatesReachedAre(3)) << "the three requests are not out at once";
    std::vector<std::string> expected;
    for (const char* name : {"second", "third", "first"}) {
        openGate(name);
        expected.push_back(name);
        ASSERT_TRUE(runUntil([&] { return order.size() == expected.size(); })) << name;
        EXPECT_EQ(order, expected);
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, AResponseWhoseRequesterIsGoneIsDropped) {
    struct Layer {
        int responses = 0;
    };
    auto staying = std::make_shared<Layer>();
    auto leaving = std::make_shared<Layer>();
    int delivered = 0;
    // The braces hold copies of both shared pointers, but only while the loop runs. After it, the
    // two locals are the only owners.
    for (const auto& layer : {staying, leaving}) {
        // The callback holds its layer weakly and has to lock it before use. The client still
        // calls it for the layer that is gone, so delivered reaches 2, and it is the failed lock
        // that drops the response.
        client.get(url("/delay/100"), "", [weak = std::weak_ptr<Layer>(layer), &delivered](auto&) {
            ++delivered;
            if (auto alive = weak.lock()) ++alive->responses;
        });
    }
    std::weak_ptr<Layer> watch = leaving;
    leaving.reset();               // its scene is replaced while the request is out
    EXPECT_TRUE(watch.expired());  // the client keeps nothing of the requester alive
    ASSERT_TRUE(client.waitIdle(10));
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(staying->responses, 1);
}

}  // namespace

#else

// Keeps the suite visible as skipped in builds without the server library. It is a plain TEST
// because the fixture of that name exists only in the other branch.
TEST(HttpClientTest, NeedsTheLoopbackServerLibrary) {
    GTEST_SKIP() << "engine_tests is not linked with cpp-httplib: the HTTP client tests are off";
}

#endif
