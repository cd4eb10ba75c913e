#pragma once

#include <jni.h>

// The native half of the Java launcher (hosts/jvm): runs the game headless on a thread of its
// own, attached to the VM, while the Java side plays the host. The two methods are registered on
// the launcher class when it is visible to the library's loader; they are not exported, so the
// library's exported names stay the host's entry points.
class JvmLauncher {
  public:
    static constexpr const char* kClassPath = "com/ambervale/pancakemaker/jvm/Launcher";
    // Does nothing (and leaves no exception) when the launcher class is absent, as in an app.
    static void registerNatives(JNIEnv* env);
};
