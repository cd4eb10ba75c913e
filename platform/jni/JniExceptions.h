#pragma once

#include <jni.h>

#include <string>

namespace platform {

class JniExceptions {
  public:
    // Clears a pending exception. True when there was one; `description` (may be null) gets its
    // text ("java.lang.IllegalStateException: ..."), ready for the log: NULs kept as \0, a long
    // one cut after a few kB.
    static bool clear(JNIEnv* env, std::string* description = nullptr);
};

}  // namespace platform
