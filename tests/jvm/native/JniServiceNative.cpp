// The JNI call service driven straight from Java threads (tests/jvm/JniServiceTest.java), for
// what the game's own calls never do: a class first looked up while another thread calls, and
// any number of class paths at load.

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "platform/jni/JniHostCallService.h"
#include "platform/jni/JniText.h"
#include "platform/jni/JniVm.h"

namespace {
// Never destroyed: when the process exits the VM may already be gone.
std::shared_ptr<platform::JniHostCallService>& service =
    *new std::shared_ptr<platform::JniHostCallService>();
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::JniVm::set(vm);
    eng::Platform::instance().setLogToStderr(true);
    return JNI_VERSION_1_6;
}

// ServiceDriver.load(String[] classPaths): a new service that resolves these classes now.
extern "C" JNIEXPORT void JNICALL Java_ServiceDriver_load(JNIEnv* env, jclass,
                                                          jobjectArray classPaths) {
    std::vector<std::string> paths;
    for (jsize i = 0; i < env->GetArrayLength(classPaths); ++i) {
        auto path = static_cast<jstring>(env->GetObjectArrayElement(classPaths, i));
        paths.push_back(platform::JniText::read(env, path));
        env->DeleteLocalRef(path);
    }
    service = std::make_shared<platform::JniHostCallService>(env, paths);
}

// ServiceDriver.call(String classPath, String method): the static ()V method, through the
// service; false when the service could not call it.
extern "C" JNIEXPORT jboolean JNICALL Java_ServiceDriver_call(JNIEnv* env, jclass,
                                                              jstring classPath, jstring method) {
    if (!service) return JNI_FALSE;
    bool called = service->callStatic(platform::JniText::read(env, classPath),
                                      platform::JniText::read(env, method), "()V", {}, nullptr);
    return called ? JNI_TRUE : JNI_FALSE;
}
