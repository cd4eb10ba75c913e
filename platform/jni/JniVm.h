#pragma once

#include <jni.h>

namespace platform {

// The one VM of the process, kept from the library's load. A native thread that talks to the VM
// is attached on its first call and detached when the thread ends; a thread the VM started (a
// Java thread calling in) is used as it is.
class JniVm {
  public:
    static void set(JavaVM* vm);
    static JavaVM* get();

    // The environment of the calling thread, attaching it when it is a native thread not yet
    // known to the VM. Null when there is no VM or the VM refuses.
    static JNIEnv* env();
    // For a thread that runs the game: attach now (named for the VM's thread list), detach when
    // `detachCurrentThread` is called or the thread ends. False without a VM.
    static bool attachCurrentThread(const char* name);
    static void detachCurrentThread();
};

}  // namespace platform
