#include "platform/jni/JniExceptions.h"

#include "platform/jni/JniText.h"

namespace platform {

namespace {
std::string describe(JNIEnv* env, jthrowable error) {
    jclass cls = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (!toString || env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "an exception";
    }
    std::string description = JniText::read(env, text);
    env->DeleteLocalRef(text);
    // A host's message may be as long and as odd as it likes: the log gets all of a short one.
    return JniText::forLog(description);
}
}  // namespace

bool JniExceptions::clear(JNIEnv* env, std::string* description) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    if (description) *description = error ? describe(env, error) : "an exception";
    if (error) env->DeleteLocalRef(error);
    return true;
}

}  // namespace platform
