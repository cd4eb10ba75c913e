/*
 * Carries the host's answers into the game through exported JNI functions, and lets callers
 * without a VM reach the same functions by method name. Work on the live game state, the stored
 * settings, the director or the platform is posted to the main queue, while the four ad flags are
 * written straight to HostFlags on the calling thread. The table at the end pairs method names
 * with their exported symbols and with wrappers that pass null for the VM's arguments, so both
 * kinds of caller run the same code.
 */
#include "game/NativeEntryPoints.h"

#include "engine/Director.h"
#include "engine/MainQueue.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "game/StoredKeys.h"
#include "platform/jni/JniEntryPoints.h"

// Two steps are needed because # takes its argument unexpanded: PANCAKE_STR2 alone would give the
// text of the PANCAKE_NATIVE_NAME call, not the symbol it expands to.
#define PANCAKE_STR2(x) #x
#define PANCAKE_STR(x) PANCAKE_STR2(x)

namespace {
// `entry` names the call in the log when it is dropped (its run ended before it ran).
void onMainThread(const char* entry, std::function<void()> work) {
    eng::MainQueue::instance().post(std::move(work), entry);
}

// An exported entry point called as the desktop host calls it: with no VM environment.
template <void (*entry)(JNIEnv*, jclass)>
void withoutVm() {
    // Null is acceptable because the entry points here leave both parameters unnamed and unread.
    // One that used its JNIEnv could not be listed in the table this way.
    entry(nullptr, nullptr);
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myCppFunction)(JNIEnv*,
                                                                                     jclass) {
    onMainThread("myCppFunction", [] {
        auto& host = GameState::live().host;
        // An index above zero in rewardedVideoItemIndex wins over the requested one. With 7 there
        // and 3 requested, "V4VC_PlayVideo7" is set and the 7 is cleared, so a second call falls
        // back to 3.
        int video = host.rewardedVideoItemIndex > 0 ? host.rewardedVideoItemIndex
                                                    : host.requestVideoItemIndex;
        host.rewardedVideoItemIndex = 0;
        eng::Store::instance().setBool(StoredKeys::playVideo(video), true);
    });
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myInternetMessage)(JNIEnv*,
                                                                                         jclass) {
    onMainThread("myInternetMessage",
                 [] { eng::Platform::instance().messageBox("", "No Ad to show"); });
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, AvailAd)(JNIEnv*, jclass) {
    // Written before the call returns, with no wait for the main queue.
    HostFlags::process().isAvail = true;
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, NotAvailAd)(JNIEnv*, jclass) {
    HostFlags::process().isAvail = false;
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, ShowBannerAd)(JNIEnv*,
                                                                                    jclass) {
    HostFlags::process().IsBannerShow = false;
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, HideBannerAd)(JNIEnv*,
                                                                                    jclass) {
    HostFlags::process().IsBannerShow = true;
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, initGameViaNative)(JNIEnv*,
                                                                                         jclass) {
    onMainThread("initGameViaNative", [] {
        AdmobHelper::loadApp(Settings::kAdAppId, Settings::kAdUnitIds[0], Settings::kAdUnitIds[1],
                             Settings::kAdUnitIds[2], Settings::kSecondNetworkAppId,
                             Settings::kSecondNetworkSignature);
    });
}

JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_FEEDBACK_CLASS_SYMBOL, endGame)(JNIEnv*,
                                                                                   jclass) {
    onMainThread("endGame", [] { eng::Director::getInstance()->end(); });
}
}

// The entry point is a template argument, not a capture, so each wrapper is a plain function that
// fits Entry::function.
#define PANCAKE_WITHOUT_VM(cls, method) &withoutVm<&PANCAKE_NATIVE_NAME(cls, method)>
#define PANCAKE_ENTRY(cls, method) \
    { #method, PANCAKE_STR(PANCAKE_NATIVE_NAME(cls, method)), PANCAKE_WITHOUT_VM(cls, method) }

// Built on the first call and shared afterwards. A new exported function needs a line here too, or
// call() will not find it.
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

// The name must match exactly, including case. True means the entry point was called; work it
// posted to the main queue may still be waiting.
bool NativeEntryPoints::call(const std::string& method) {
    for (const auto& e : all()) {
        if (method == e.method) {
            e.function();
            return true;
        }
    }
    return false;
}
