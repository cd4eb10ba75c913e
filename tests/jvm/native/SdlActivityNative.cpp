// The native call SDL's Java activity makes to start the game: it opens the app's library, looks
// the start function up by name and calls it on the calling Java thread (SDL's own) with the
// activity's arguments, after a first word as Android's process would give it.

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::string utf(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_SdlActivityTest_nativeRunMain(JNIEnv* env, jclass,
                                                                     jstring library,
                                                                     jstring function,
                                                                     jobject arguments) {
    std::string path = utf(env, library), name = utf(env, function);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto start =
        handle ? reinterpret_cast<int (*)(int, char**)>(dlsym(handle, name.c_str())) : nullptr;
    if (!start) {
        std::fprintf(stderr, "nativeRunMain: no %s in %s: %s\n", name.c_str(), path.c_str(),
                     dlerror());
        return -1;
    }
    std::vector<std::string> words{"app_process"};
    auto array = static_cast<jobjectArray>(arguments);
    for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
        auto word = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        words.push_back(utf(env, word));
        env->DeleteLocalRef(word);
    }
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int status = start(int(words.size()), argv.data());
    dlclose(handle);
    return status;
}
