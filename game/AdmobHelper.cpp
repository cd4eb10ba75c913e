/*
 * Turns the game's requests into calls of static methods on a host class, whose name is read from
 * the live GameState at the moment of the call. Each request ends in call(), which records it
 * while an observer is active and then hands it to the platform. Store links and sharing go
 * through GrownUpsGate first, as callbacks that make the call.
 */
#include "game/AdmobHelper.h"

#include "engine/Observer.h"
#include "engine/Platform.h"
#include "game/GameState.h"
#include "game/GrownUpsGate.h"

namespace {
// JNI descriptors: argument types in the brackets, then the return type, V for none. They have to
// match the host method exactly, or the lookup fails.
constexpr const char* kVoid = "()V";
constexpr size_t kShownIdBytes = 6;
constexpr const char* kTextVoid = "(Ljava/lang/String;)V";
constexpr const char* kSixTextsVoid =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    "String;Ljava/lang/String;)V";

// Ad ids are settings that must not end up in logs: a short prefix only, never cut inside a
// character (the record is UTF-8).
std::string masked(const std::string& id) {
    // A prefix of a text this short would be the whole of it.
    if (id.size() <= kShownIdBytes) return "***";
    // id[keep] is the first byte dropped. If it is a UTF-8 continuation byte, the cut moves back
    // to the character's lead byte: with five ASCII letters and a two-byte character, keep goes
    // from 6 to 5 and the character is left out whole.
    size_t keep = kShownIdBytes;
    while (keep > 0 && (static_cast<unsigned char>(id[keep]) & 0xC0) == 0x80) --keep;
    return id.substr(0, keep) + "***";
}
}  // namespace

std::vector<std::string> AdmobHelper::recordedArguments(const std::string& method,
                                                        const std::vector<eng::HostValue>& args) {
    std::vector<std::string> shown;
    for (const auto& a : args) {
        // An argument that is not a text is recorded as an empty one, so the others keep their
        // positions.
        const auto* text = std::get_if<std::string>(&a);
        std::string t = text ? *text : std::string();
        shown.push_back(method == "loadApp" ? masked(t) : t);
    }
    return shown;
}

bool AdmobHelper::call(const std::string& classPath, const std::string& method,
                       const std::string& signature, const std::vector<eng::HostValue>& args,
                       eng::HostValue* result) {
    if (eng::Observer::active())
        eng::Observer::emit("host",
                            {{"method", method}, {"args", recordedArguments(method, args)}});
    // The platform gets the arguments unmasked; only the record is shortened.
    return eng::Platform::instance().callStaticMethod(classPath, method, signature, args, result);
}

void AdmobHelper::callVoid(const std::string& method) {
    call(GameState::live().host.AppActivityClassName, method, kVoid, {});
}

void AdmobHelper::callWithText(const std::string& method, const std::string& text) {
    call(GameState::live().host.AppActivityClassName, method, kTextVoid, {text});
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
void AdmobHelper::loadAdcolony_Reward() {
    // The reward belongs to the item whose video this is, whatever is tapped before it comes.
    auto& host = GameState::live().host;
    // A copy, so later changes of the request do not reach it: asked with 3, it stays 3 when
    // requestVideoItemIndex becomes 5.
    host.rewardedVideoItemIndex = host.requestVideoItemIndex;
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
    // The callback captures the address by value, so it does not depend on the caller's string
    // however late it runs.
    GrownUpsGate::before([address] { callWithText("showMoreApps", address); });
}

void AdmobHelper::ShareImageJNI() {
    eng::Platform::instance().log("ComeToShar");
    GrownUpsGate::before([] { callVoid("ShareImageJNI"); });
}

void AdmobHelper::loadApp(const std::string& appId, const std::string& unit1,
                          const std::string& unit2, const std::string& unit3,
                          const std::string& secondAppId, const std::string& secondSignature) {
    call(GameState::live().host.AppActivityClassName, "loadApp", kSixTextsVoid,
         {appId, unit1, unit2, unit3, secondAppId, secondSignature});
}

bool AdmobHelper::isInternetConnected() {
    eng::HostValue result;
    if (!call(GameState::live().host.InternetClassName, "isConnected", "()Z", {}, &result))
        return false;
    // A result that holds no bool gives null here and counts as not connected, like a failed call.
    auto* b = std::get_if<bool>(&result);
    return b && *b;
}
