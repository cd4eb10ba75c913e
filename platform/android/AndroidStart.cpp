#include "platform/android/AndroidStart.h"

#include <SDL_hints.h>
#include <SDL_system.h>
#include <android/asset_manager_jni.h>
#include <jni.h>

#include <memory>

#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "platform/android/AndroidLog.h"
#include "platform/android/AssetManagerSource.h"
#include "platform/jni/JniExceptions.h"
#include "platform/jni/JniLocalFrame.h"

namespace platform {
namespace {
// The Java asset manager behind the native one: it must not be collected while the game reads
// through it, and it lives as long as the app does.
jobject keptAssets = nullptr;
}  // namespace

std::string AndroidStart::prepare() {
    AndroidLog::install();
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    useActivityAssets();
    const char* storage = SDL_AndroidGetInternalStoragePath();
    if (!storage) {
        eng::Platform::instance().log("Android: no internal storage: %s", SDL_GetError());
        return {};
    }
    return storage;
}

void AndroidStart::useActivityAssets() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return;
    // The activity SDL hands out is a local reference: the frame releases it.
    JniLocalFrame frame(env, 4);
    if (!frame.ok()) return;
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (JniExceptions::clear(env) || !activity) {
        eng::Platform::instance().log("Android: no activity for the app's assets");
        return;
    }
    jclass cls = env->GetObjectClass(activity);
    jmethodID getAssets =
        env->GetMethodID(cls, "getAssets", "()Landroid/content/res/AssetManager;");
    jobject assets = getAssets ? env->CallObjectMethod(activity, getAssets) : nullptr;
    if (JniExceptions::clear(env) || !assets) {
        eng::Platform::instance().log("Android: the activity gave no asset manager");
        return;
    }
    AAssetManager* manager = AAssetManager_fromJava(env, assets);
    if (!manager) return;
    if (keptAssets) env->DeleteGlobalRef(keptAssets);
    keptAssets = env->NewGlobalRef(assets);
    eng::FileUtils::instance().setResourceSource(std::make_shared<AssetManagerSource>(manager));
}

}  // namespace platform
