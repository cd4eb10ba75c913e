#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/HostCallService.h"
#include "engine/Platform.h"

// The desktop stand-in for the Android host activity. It answers the static methods the game
// calls as the real host would (ads with short stand-ins, store links, sharing, connectivity)
// and calls the game back through the same native entry points. Every call is recorded.
class DesktopHost : public eng::HostCallService {
  public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const std::vector<eng::HostValue>& args,
                    eng::HostValue* result) override;

    // What the window shows on top of the game.
    bool networkBannerShown() const { return bannerShown_; }
    bool interstitialShown() const { return interstitialShown_; }
    bool videoShown() const { return videoShown_; }

    // A short note shown over the game for what the host did that a player would notice (a
    // picture saved, an address it would open), newest first: each one replaces the one before
    // and counts one up. Recorded in the trace as "note".
    struct Note {
        int serial = 0;  // 0: none yet
        std::string text;
    };
    Note note() const;
    // What became of an address the game handed on (the platform reports every one).
    void noteAddress(const std::string& url, eng::Platform::UrlOutcome outcome);
    static bool isStorePage(const std::string& url);

    // Settings of the stand-in.
    void setOnline(bool online) { online_ = online; }
    void setAdAvailable(bool available) { adAvailable_ = available; }
    void setShowsInterstitials(bool shows) { showsInterstitials_ = shows; }

    std::vector<Call> calls() const;
    int callCount(const std::string& method) const;
    void clearCalls();

    static constexpr float kAdAnswerSeconds = 0.5f;
    static constexpr float kVideoSeconds = 1.0f;
    static constexpr float kInterstitialSeconds = 2.0f;

  private:
    void record(const std::string& method, std::vector<std::string> args);
    void answerAdAvailability();
    void playRewardedVideo();
    void showInterstitial();
    void shareDishPicture();
    void postNote(const std::string& text);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    bool online_ = false;
    bool adAvailable_ = true;
    bool showsInterstitials_ = false;
    bool bannerShown_ = false;
    bool interstitialShown_ = false;
    bool videoShown_ = false;
    bool closeAppAfterInterstitial_ = false;
    int sharedCount_ = 0;
    Note note_;
};
