#pragma once

#include <string>
#include <vector>

#include "engine/HostCallService.h"

// The game's calls into the host activity (ads, store pages, sharing, connectivity). Each looks up
// a static method of the host class by name and signature; a missing method makes it a no-op.
// None waits for the host's work.
class AdmobHelper {
  public:
    static void hideAd();
    static void showAd();
    static void isAvailAd();
    static void loadAdmob();
    static void loadChartBoost();
    static void loadAdcolony_Reward();
    static void setValueForCheckScreen(const std::string& value);
    static void showMoreApps(const std::string& address);
    static void ShareImageJNI();
    static void loadApp(const std::string& appId, const std::string& unit1,
                        const std::string& unit2, const std::string& unit3,
                        const std::string& secondAppId, const std::string& secondSignature);
    // False when the host has no connectivity method or says no.
    static bool isInternetConnected();
    // A call's arguments as texts for a record of it (the trace, a host's log): the ad
    // configuration's ids masked.
    static std::vector<std::string> recordedArguments(const std::string& method,
                                                      const std::vector<eng::HostValue>& args);

  private:
    // Every call is recorded for the trace (the ad configuration with its ids masked), whatever
    // the host is.
    static bool call(const std::string& classPath, const std::string& method,
                     const std::string& signature, const std::vector<eng::HostValue>& args,
                     eng::HostValue* result = nullptr);
    static void callVoid(const std::string& method);
    static void callWithText(const std::string& method, const std::string& text);
};
