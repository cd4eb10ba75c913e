#pragma once

#include <jni.h>

namespace platform {

// Every local reference made while it lives is released when it ends.
class JniLocalFrame {
  public:
    JniLocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        pushed_ = env_->PushLocalFrame(capacity) == JNI_OK;
        if (!pushed_) env_->ExceptionClear();  // out of memory: nothing was pushed
    }
    ~JniLocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

    bool ok() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace platform
