/*
 * Carries messages, opened addresses, log lines, random numbers and host calls through one shared
 * object. A single mutex guards the flags, callbacks, kept log lines and generator. Methods that
 * call a callback or the host copy what they need under the lock and call after releasing it, so
 * the code called may use Platform again without deadlock. Lines logged before there is any output
 * are kept, and both setters of an output end in writeEarlyLog, which writes out those still due.
 */
#include "engine/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <strings.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "engine/Observer.h"

extern char** environ;

namespace eng {
namespace {

// Enough for what a library's load reports.
constexpr size_t kEarlyLines = 32;

constexpr const char* kOpenableSchemes[] = {"http://", "https://", "market://"};
// The only addresses the desktop's browser is given.
constexpr const char* kBrowserSchemes[] = {"http://", "https://"};

bool hasOpenableScheme(const std::string& url) {
    for (const char* scheme : kOpenableSchemes) {
        size_t n = std::char_traits<char>::length(scheme);
        if (url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0) return true;
    }
    return false;
}

// Formats in two passes, one to measure and one to write. An empty result and a formatting error
// both give an empty string.
std::string formatted(const char* fmt, va_list args) {
    // vsnprintf uses up the list it is given, so measuring works on a copy and `args` stays fresh
    // for the second pass.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0) return {};
    // One more byte for the terminator vsnprintf writes: "abc" measures 3, gets a buffer of 4 and
    // is cut back to 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

Platform& Platform::instance() {
    static Platform platform;
    return platform;
}

// The seed comes from random_device; a run that must repeat its numbers calls seedRandom.
Platform::Platform() : random_(std::random_device{}()) {}

void Platform::messageBox(const std::string& msg, const std::string& title) {
    bool toStderr;
    std::function<void(const std::string&, const std::string&)> shower;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        toStderr = logToStderr_;
        shower = messageBoxShower_;
    }
    Observer::emit("msgbox", {{"title", title}, {"text", msg}});
    if (shower)
        shower(msg, title);
    else if (toStderr)
        std::fprintf(stderr, "[message box] %s: %s\n", title.c_str(), msg.c_str());
}

void Platform::setMessageBoxShower(
    std::function<void(const std::string& msg, const std::string& title)> shower) {
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxShower_ = std::move(shower);
}

bool Platform::isOpenableAddress(const std::string& url) {
    return hasOpenableScheme(url);
}

bool Platform::isBrowserAddress(const std::string& url) {
    bool web = false;
    for (const char* scheme : kBrowserSchemes) {
        size_t n = std::char_traits<char>::length(scheme);
        web = web || (url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0);
    }
    return web && std::none_of(url.begin(), url.end(), [](char c) {
               // Where char is signed, bytes above 0x7f are negative and would count as blanks. As
               // unsigned, a UTF-8 byte such as 0xC3 is 195 and passes.
               auto byte = static_cast<unsigned char>(c);
               return byte <= ' ' || byte == 0x7f;
           });
}

bool Platform::openURL(const std::string& url) {
    if (!hasOpenableScheme(url)) {
        log("openURL: refused \"%s\"", url.c_str());
        return false;
    }
    Observer::emit("url", {{"url", url}});
    bool launch;
    std::function<void(const std::string&, UrlOutcome)> listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        launch = launchesBrowser_;
        listener = urlListener_;
    }
    UrlOutcome outcome = UrlOutcome::Recorded;
    if (launch && isBrowserAddress(url))
        outcome = launchBrowser(url) ? UrlOutcome::Opened : UrlOutcome::NoBrowser;
    if (listener) listener(url, outcome);
    return outcome != UrlOutcome::NoBrowser;
}

void Platform::setOpenUrlListener(std::function<void(const std::string&, UrlOutcome)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    urlListener_ = std::move(listener);
}

bool Platform::launchBrowser(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    // Zero means the program was started, not that it showed the page. The strings in argv have to
    // live only until this call returns.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Reap the child when it ends so that it leaves no zombie behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void Platform::setOpenUrlLaunchesBrowser(bool launches) {
    std::lock_guard<std::mutex> lock(mutex_);
    launchesBrowser_ = launches;
}

void Platform::log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatted(fmt, args);
    va_end(args);
    bool toStderr;
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        toStderr = logToStderr_;
        sink = logSink_;
        // Decided under the same lock as the copies above. A line racing with a setter is either
        // kept before the setter's writeEarlyLog collects, or already sees the new output. Past
        // kEarlyLines further lines are not kept.
        if (!toStderr && !sink && !Observer::active() && earlyLog_.size() < kEarlyLines)
            earlyLog_.push_back(text);
    }
    if (toStderr) std::fprintf(stderr, "%s\n", text.c_str());
    if (sink) sink(text);
    Observer::emit("log", {{"text", text}});
}

void Platform::setLogSink(std::function<void(const std::string&)> sink) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        logSink_ = std::move(sink);
    }
    writeEarlyLog();
}

void Platform::setLogToStderr(bool toStderr) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        logToStderr_ = toStderr;
    }
    writeEarlyLog();
}

void Platform::writeEarlyLog() {
    std::vector<std::string> lines;
    bool toStderr;
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        toStderr = logToStderr_;
        sink = logSink_;
        // Returns before earlyWritten_ moves, so turning stderr off or setting an empty sink
        // leaves the kept lines due for a later output.
        if (!toStderr && !sink) return;
        // Only lines from earlyWritten_ on are taken. With 3 kept, the first output gets all three
        // and the index becomes 3, so an output set later gets none of them again. earlyLog_
        // itself is not emptied, as earlyLog() still returns it.
        lines.assign(earlyLog_.begin() + long(earlyWritten_), earlyLog_.end());
        earlyWritten_ = earlyLog_.size();
    }
    for (const auto& line : lines) {
        if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        if (sink) sink(line);
    }
}

std::vector<std::string> Platform::earlyLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    return earlyLog_;
}

// Each draw advances the generator's state, hence the lock; with several threads drawing, who gets
// which number depends on their order.
uint32_t Platform::random32() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<uint32_t>(random_());
}

void Platform::seedRandom(uint32_t seed) {
    std::lock_guard<std::mutex> lock(mutex_);
    random_.seed(seed);
}

void Platform::setHostCallService(std::shared_ptr<HostCallService> service) {
    std::lock_guard<std::mutex> lock(mutex_);
    host_ = std::move(service);
}

bool Platform::callStaticMethod(const std::string& classPath, const std::string& method,
                                const std::string& signature, const std::vector<HostValue>& args,
                                HostValue* result) {
    // The copied pointer keeps the service alive through the call, even if setHostCallService
    // replaces it meanwhile. With no service, `result` is left untouched.
    std::shared_ptr<HostCallService> host;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        host = host_;
    }
    if (!host) return false;
    return host->callStatic(classPath, method, signature, args, result);
}

}  // namespace eng
