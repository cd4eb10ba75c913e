#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/HostCallService.h"

namespace eng {

// The platform services the game uses: message box, opening an address, formatted logging,
// the uniform random generator and static calls into the host. Desktop implementations.
class Platform {
  public:
    static Platform& instance();

    // Always reported (the trace's "msgbox"); shown by the shower when one is set (the window's
    // pop-up), else written to stderr when logging to stderr is on. Never waits for the player.
    void messageBox(const std::string& msg, const std::string& title);
    void setMessageBoxShower(
        std::function<void(const std::string& msg, const std::string& title)> shower);

    // Only http://, https:// and market:// addresses; false for any other, and when the browser
    // was asked for and could not be started. When allowed, the desktop starts `xdg-open` with a
    // web address (isBrowserAddress) as its one argument, without a shell.
    bool openURL(const std::string& url);
    // http, https or the store's own scheme: the only addresses the game hands on.
    static bool isOpenableAddress(const std::string& url);
    // http or https, and no character an address never holds (blanks, control characters).
    static bool isBrowserAddress(const std::string& url);
    void setOpenUrlLaunchesBrowser(bool launches);
    // What became of an address the game handed on: only recorded (no browser asked for, or not
    // a web address), given to the browser, or the browser could not be started.
    enum class UrlOutcome { Recorded, Opened, NoBrowser };
    // Hears of every address handed on (the desktop host shows a note); empty: nobody.
    void setOpenUrlListener(std::function<void(const std::string& url, UrlOutcome)> listener);

    // A line logged while it can go nowhere (no stderr, no sink, no trace: the library is being
    // loaded) is kept, and written out once stderr or a sink is set.
    void log(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void setLogToStderr(bool toStderr);
    // Where log lines go besides stderr (a phone's system log); empty: nowhere.
    void setLogSink(std::function<void(const std::string&)> sink);
    // The lines that were logged while they could go nowhere (the first few only).
    std::vector<std::string> earlyLog();

    uint32_t random32();
    void seedRandom(uint32_t seed);

    void setHostCallService(std::shared_ptr<HostCallService> service);
    // False (and nothing happens) when no service is set or the host has no such method.
    bool callStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature, const std::vector<HostValue>& args,
                          HostValue* result = nullptr);

  private:
    Platform();
    bool launchBrowser(const std::string& url);
    // Writes out the early lines not yet written, now that they have somewhere to go.
    void writeEarlyLog();

    std::mutex mutex_;
    bool launchesBrowser_ = false;
    bool logToStderr_ = false;
    std::function<void(const std::string&)> logSink_;
    std::vector<std::string> earlyLog_;
    size_t earlyWritten_ = 0;  // of earlyLog_, written out to stderr or a sink
    std::function<void(const std::string&, const std::string&)> messageBoxShower_;
    std::function<void(const std::string&, UrlOutcome)> urlListener_;
    std::mt19937 random_;
    std::shared_ptr<HostCallService> host_;
};

}  // namespace eng
