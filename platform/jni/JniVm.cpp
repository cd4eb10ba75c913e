#include "platform/jni/JniVm.h"

#include <atomic>

#include "engine/Platform.h"

namespace platform {

namespace {
std::atomic<JavaVM*> theVm{nullptr};

// Android's jni.h declares AttachCurrentThread with a JNIEnv** and the desktop VM's with a void**:
// deduce the parameter type from the function table so both headers compile unchanged.
template <class EnvOut>
jint attachWith(jint (*attach)(JavaVM*, EnvOut, void*), JavaVM* vm, JNIEnv** env,
                JavaVMAttachArgs* args) {
    return attach(vm, reinterpret_cast<EnvOut>(env), args);
}

// Detaches the thread when it ends, if this code attached it.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attached;

JNIEnv* attach(JavaVM* vm, const char* name) {
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>(name), nullptr};
    JNIEnv* env = nullptr;
    if (attachWith(vm->functions->AttachCurrentThread, vm, &env, &args) != JNI_OK) {
        eng::Platform::instance().log("JNI: cannot attach the thread %s to the VM", name);
        return nullptr;
    }
    attached.vm = vm;
    return env;
}
}  // namespace

void JniVm::set(JavaVM* vm) {
    theVm = vm;
}

JavaVM* JniVm::get() {
    return theVm;
}

JNIEnv* JniVm::env() {
    JavaVM* vm = theVm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    return attach(vm, "pancake-native");
}

bool JniVm::attachCurrentThread(const char* name) {
    JavaVM* vm = theVm;
    if (!vm) return false;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return true;
    return attach(vm, name) != nullptr;
}

void JniVm::detachCurrentThread() {
    if (!attached.vm) return;
    attached.vm->DetachCurrentThread();
    attached.vm = nullptr;
}

}  // namespace platform
