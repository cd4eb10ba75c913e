/*
 * Passes the game's requests to static methods of the host, found through eng::Platform by class
 * name, method name and JNI signature. Plain calls go through callVoid() and callWithText(), while
 * loadApp() and isInternetConnected() call the platform themselves because they need six texts or
 * an answer. Opening an address and sharing an image are handed to GrownUpsGate::before() as
 * callbacks. The class names are GameState globals, read afresh at each call.
 */
#include "game/AdmobHelper.h"

#include "engine/Platform.h"
#include "game/GameState.h"
#include "game/GrownUpsGate.h"

namespace {
// JNI signatures: argument types in brackets, then the result, with V for void. The number of
// texts passed must match the signature.
constexpr const char* kVoid = "()V";
constexpr const char* kTextVoid = "(Ljava/lang/String;)V";
constexpr const char* kSixTextsVoid =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    "String;Ljava/lang/String;)V";
}  // namespace

void AdmobHelper::callVoid(const std::string& method) {
    eng::Platform::instance().callStaticMethod(AppActivityClassName, method, kVoid, {});
}

void AdmobHelper::callWithText(const std::string& method, const std::string& text) {
    eng::Platform::instance().callStaticMethod(AppActivityClassName, method, kTextVoid, {text});
}

void AdmobHelper::hideAd() {
    callVoid("hideAd");
}
void AdmobHelper::showAd() {
    callVoid("showAd");
}
void AdmobHelper::isAvailAd() {
    callVoid("isAvailAd");
}
void AdmobHelper::loadAdmob() {
    callVoid("loadAdmob");
}
void AdmobHelper::loadChartBoost() {
    callVoid("loadChartboost");
}
// If item 3 is requested and item 5 tapped afterwards, rewardedVideoItemIndex stays 3 until this
// is called again.
void AdmobHelper::loadAdcolony_Reward() {
    // The reward belongs to the item whose video this is, whatever is tapped before it comes.
    rewardedVideoItemIndex = requestVideoItemIndex;
    callVoid("loadAdcolony_Reward");
}

void AdmobHelper::setValueForCheckScreen(const std::string& value) {
    callWithText("setValueForCheckScreen", value);
}

void AdmobHelper::showMoreApps(const std::string& address) {
    // Addresses come from the feed: a script or file address never reaches the host.
    if (!eng::Platform::isOpenableAddress(address)) {
        eng::Platform::instance().log("showMoreApps: refused \"%s\"", address.c_str());
        return;
    }
    // The lambda holds its own copy of the address, so it does not depend on the caller's string
    // when it runs.
    GrownUpsGate::before([address] { callWithText("showMoreApps", address); });
}

void AdmobHelper::ShareImageJNI() {
    eng::Platform::instance().log("ComeToShar");
    GrownUpsGate::before([] { callVoid("ShareImageJNI"); });
}

void AdmobHelper::loadApp(const std::string& appId, const std::string& unit1,
                          const std::string& unit2, const std::string& unit3,
                          const std::string& secondAppId, const std::string& secondSignature) {
    eng::Platform::instance().callStaticMethod(
        AppActivityClassName, "loadApp", kSixTextsVoid,
        {appId, unit1, unit2, unit3, secondAppId, secondSignature});
}

bool AdmobHelper::isInternetConnected() {
    eng::HostValue result;
    if (!eng::Platform::instance().callStaticMethod(InternetClassName, "isConnected", "()Z", {},
                                                    &result))
        return false;
    // get_if gives null if the host's answer is not a bool, which then counts as not connected.
    auto* b = std::get_if<bool>(&result);
    return b && *b;
}
