#pragma once

#include <jni.h>

// The entry points the host activity (and the feedback activity) call, exported from the shared
// library under the VM's native-method names for the class paths in Settings. Each does one
// short step and may run on any thread: a flag write is atomic; anything else is posted to the
// main thread. The host declares them static, so the VM passes the class; neither it nor the
// environment is used, and a host that declares them as instance methods works the same.
// They are defined with the game's state (game/NativeEntryPoints.cpp); the rest of the game calls
// them by method name through NativeEntryPoints, without the VM's types.

#define PANCAKE_HOST_CLASS_SYMBOL com_ambervale_pancakemaker_AppActivity
#define PANCAKE_FEEDBACK_CLASS_SYMBOL com_ambervale_pancakemaker_FeedbackActivity

#define PANCAKE_CONCAT4(a, b, c, d) a##b##c##d
#define PANCAKE_NATIVE_NAME(cls, method) PANCAKE_CONCAT4(Java_, cls, _, method)

extern "C" {
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myCppFunction)(JNIEnv* env,
                                                                                     jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL,
                                           myInternetMessage)(JNIEnv* env, jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, AvailAd)(JNIEnv* env,
                                                                               jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, NotAvailAd)(JNIEnv* env,
                                                                                  jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, ShowBannerAd)(JNIEnv* env,
                                                                                    jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, HideBannerAd)(JNIEnv* env,
                                                                                    jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL,
                                           initGameViaNative)(JNIEnv* env, jclass caller);
JNIEXPORT void JNICALL PANCAKE_NATIVE_NAME(PANCAKE_FEEDBACK_CLASS_SYMBOL, endGame)(JNIEnv* env,
                                                                                   jclass caller);
}
