/*
 * Takes a pending Java exception off the thread and, on request, turns it into text by calling the
 * exception's own toString. The exception is held by a local reference, cleared, and only then
 * described, because JNI forbids most calls while one is pending.
 */
#include "platform/jni/JniExceptions.h"

#include "platform/jni/Utf16.h"

namespace platform {

namespace {
std::string describe(JNIEnv* env, jthrowable error) {
    jclass cls = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    // A failed lookup leaves its own exception pending, which has to go before the caller makes
    // further JNI calls.
    if (!toString || env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
    // toString is Java code and may itself throw or return null; both end in the generic text.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "an exception";
    }
    jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    env->DeleteLocalRef(text);
    return Utf16::toUtf8(units);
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
