#include "game/NativeEntryPoints.h"

#include "engine/Director.h"
#include "engine/MainQueue.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "game/StoredKeys.h"

#define PANCAKE_STR2(x) #x
#define PANCAKE_STR(x) PANCAKE_STR2(x)

namespace {
void onMainThread(std::function<void()> work) {
    eng::MainQueue::instance().post(std::move(work));
}
}  // namespace

extern "C" {

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myCppFunction)(void*, void*) {
    onMainThread(
        [] { eng::Store::instance().setBool(StoredKeys::playVideo(requestVideoItemIndex), true); });
}

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myInternetMessage)(void*, void*) {
    onMainThread([] { eng::Platform::instance().messageBox("", "No Ad to show"); });
}

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, AvailAd)(void*, void*) {
    isAvail = true;
}

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, NotAvailAd)(void*, void*) {
    isAvail = false;
}

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, ShowBannerAd)(void*, void*) {
    IsBannerShow = false;
}

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, HideBannerAd)(void*, void*) {
    IsBannerShow = true;
}

void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, initGameViaNative)(void*, void*) {
    onMainThread([] {
        AdmobHelper::loadApp(Settings::kAdAppId, Settings::kAdUnitIds[0], Settings::kAdUnitIds[1],
                             Settings::kAdUnitIds[2], Settings::kSecondNetworkAppId,
                             Settings::kSecondNetworkSignature);
    });
}

void PANCAKE_NATIVE_NAME(PANCAKE_FEEDBACK_CLASS_SYMBOL, endGame)(void*, void*) {
    onMainThread([] { eng::Director::getInstance()->end(); });
}
}

#define PANCAKE_ENTRY(cls, method) \
    { #method, PANCAKE_STR(PANCAKE_NATIVE_NAME(cls, method)), &PANCAKE_NATIVE_NAME(cls, method) }

const std::vector<NativeEntryPoints::Entry>& NativeEntryPoints::all() {
    static const std::vector<Entry> entries = {
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, myCppFunction),
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, myInternetMessage),
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, AvailAd),
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, NotAvailAd),
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, ShowBannerAd),
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, HideBannerAd),
        PANCAKE_ENTRY(PANCAKE_HOST_CLASS_SYMBOL, initGameViaNative),
        PANCAKE_ENTRY(PANCAKE_FEEDBACK_CLASS_SYMBOL, endGame),
    };
    return entries;
}

bool NativeEntryPoints::call(const std::string& method) {
    for (const auto& e : all()) {
        if (method == e.method) {
            e.function(nullptr, nullptr);
            return true;
        }
    }
    return false;
}

std::string NativeEntryPoints::exportedName(const std::string& classPath,
                                            const std::string& method) {
    auto mangle = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '/')
                out += '_';
            else if (c == '_')
                out += "_1";
            else
                out += c;
        }
        return out;
    };
    return "Java_" + mangle(classPath) + "_" + mangle(method);
}
