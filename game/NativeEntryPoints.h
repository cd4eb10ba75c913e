#pragma once

#include <string>
#include <vector>

// The entry points the host activity (and the feedback activity) call. Each does one short step
// and may run on any thread: a flag write is atomic; anything else is posted to the main thread.
// The exported names follow the platform's native-method naming rule for the class paths in
// Settings; the JNI glue passes its environment and calling object, which are not used.

#define PANCAKE_HOST_CLASS_SYMBOL com_ambervale_pancakemaker_AppActivity
#define PANCAKE_FEEDBACK_CLASS_SYMBOL com_ambervale_pancakemaker_FeedbackActivity

#define PANCAKE_CONCAT4(a, b, c, d) a##b##c##d
#define PANCAKE_NATIVE_NAME(cls, method) PANCAKE_CONCAT4(Java_, cls, _, method)

extern "C" {
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myCppFunction)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, myInternetMessage)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, AvailAd)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, NotAvailAd)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, ShowBannerAd)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, HideBannerAd)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_HOST_CLASS_SYMBOL, initGameViaNative)(void* env, void* caller);
void PANCAKE_NATIVE_NAME(PANCAKE_FEEDBACK_CLASS_SYMBOL, endGame)(void* env, void* caller);
}

class NativeEntryPoints {
  public:
    struct Entry {
        const char* method;
        const char* exportedName;
        void (*function)(void*, void*);
    };
    static const std::vector<Entry>& all();
    // Calls the entry point with this method name; false when there is none.
    static bool call(const std::string& method);
    // The platform's rule: "Java_", the class path with '/' as '_' (and '_' escaped as "_1"),
    // '_', the method name.
    static std::string exportedName(const std::string& classPath, const std::string& method);
};
