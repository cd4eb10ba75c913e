#pragma once

#include <string>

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

  private:
    static void callVoid(const std::string& method);
    static void callWithText(const std::string& method, const std::string& text);
};
