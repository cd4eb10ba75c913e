#include "app/JniLibrary.h"

#include <jni.h>

#ifdef PANCAKE_JVM_LAUNCHER
#include "app/JvmLauncher.h"
#endif
#include "engine/Platform.h"
#include "game/Settings.h"
#include "platform/jni/JniHostCallService.h"
#include "platform/jni/JniVm.h"

namespace {
// Never destroyed: when the process exits the VM may already be gone, and its global
// references go with it.
std::shared_ptr<platform::JniHostCallService>& service() {
    static auto* theService = new std::shared_ptr<platform::JniHostCallService>();
    return *theService;
}
}  // namespace

std::shared_ptr<eng::HostCallService> JniLibrary::hostCalls() {
    return service();
}

// Runs on the thread that loads the library, where class lookups go through the loader of the
// class that asked for the library: the app's own classes are visible here and nowhere later.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    platform::JniVm::set(vm);
    service() = std::make_shared<platform::JniHostCallService>(
        env,
        std::vector<std::string>{Settings::kHostActivityClass, Settings::kFeedbackActivityClass});
    eng::Platform::instance().setHostCallService(service());
#ifdef PANCAKE_JVM_LAUNCHER
    // The desktop's Java launcher; an app has none, and its library carries none of it.
    JvmLauncher::registerNatives(env);
#endif
    return JNI_VERSION_1_6;
}
