#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/HostCallService.h"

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
};
