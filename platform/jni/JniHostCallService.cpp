#include "platform/jni/JniHostCallService.h"

#include <algorithm>
#include <optional>

#include "engine/Platform.h"
#include "platform/jni/JniExceptions.h"
#include "platform/jni/JniLocalFrame.h"
#include "platform/jni/JniText.h"
#include "platform/jni/JniVm.h"

namespace platform {

// The argument and result kinds a host method may have.
enum class Kind { Void, Boolean, Int, Text };

// The parsed form of a JNI signature. "(ILjava/lang/String;)Z" gives the params Int and Text and
// the result Boolean.
struct JniHostCallService::Signature {
    std::vector<Kind> params;
    Kind result = Kind::Void;

    // Nullopt for a type this bridge does not pass (arrays, other objects, long, ...).
    static std::optional<Signature> parse(const std::string& text) {
        if (text.empty() || text[0] != '(') return std::nullopt;
        Signature sig;
        size_t i = 1;
        // Reads one type at `i` and moves past it. Void is accepted for the result alone, so
        // "(V)V" is refused.
        auto kindAt = [&](bool allowVoid) -> std::optional<Kind> {
            if (i >= text.size()) return std::nullopt;
            char c = text[i++];
            if (c == 'V' && allowVoid) return Kind::Void;
            if (c == 'Z') return Kind::Boolean;
            if (c == 'I') return Kind::Int;
            static const std::string kString = "java/lang/String;";
            // The 'L' is already consumed, so the comparison starts at the class name and includes
            // the closing ';'.
            if (c == 'L' && text.compare(i, kString.size(), kString) == 0) {
                i += kString.size();
                return Kind::Text;
            }
            return std::nullopt;
        };
        while (i < text.size() && text[i] != ')') {
            auto k = kindAt(false);
            if (!k) return std::nullopt;
            sig.params.push_back(*k);
        }
        // The text ended before a ')', as in "(I".
        if (i >= text.size()) return std::nullopt;
        ++i;  // ')'
        auto r = kindAt(true);
        // Anything after the result type, as in "(I)VI", makes the signature invalid.
        if (!r || i != text.size()) return std::nullopt;
        sig.result = *r;
        return sig;
    }

    // Count and types must match exactly, with no conversion between bool and int. invoke relies
    // on this: it fills a jvalue by the argument's own type, and the VM reads it by the signature
    // without checking.
    bool fits(const std::vector<eng::HostValue>& args) const {
        if (args.size() != params.size()) return false;
        for (size_t i = 0; i < args.size(); ++i) {
            bool ok = (params[i] == Kind::Boolean && std::holds_alternative<bool>(args[i])) ||
                      (params[i] == Kind::Int && std::holds_alternative<int>(args[i])) ||
                      (params[i] == Kind::Text && std::holds_alternative<std::string>(args[i]));
            if (!ok) return false;
        }
        return true;
    }
};

namespace {
std::string dotted(std::string path) {
    std::replace(path.begin(), path.end(), '/', '.');
    return path;
}

// Local references of one call: the strings, the result, a class lookup and an exception.
constexpr jint kFrameSlack = 8;
// Local references of one class found at load: the class, its class and its loader.
constexpr jint kLoadFrame = 4;
}  // namespace

JniHostCallService::JniHostCallService(JNIEnv* env, const std::vector<std::string>& classPaths) {
    for (const auto& path : classPaths) {
        if (classes_.count(path)) continue;  // named twice
        // One frame per class: any number of class paths stays within the frame's capacity.
        JniLocalFrame frame(env, kLoadFrame);
        if (!frame.ok()) continue;
        jclass local = env->FindClass(path.c_str());
        if (JniExceptions::clear(env) || !local) {
            eng::Platform::instance().log("JNI: no class %s while loading", path.c_str());
            continue;
        }
        classes_[path] = static_cast<jclass>(env->NewGlobalRef(local));
        if (appLoader_) continue;
        jclass classClass = env->GetObjectClass(local);
        jmethodID getLoader =
            env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        jobject loader = getLoader ? env->CallObjectMethod(local, getLoader) : nullptr;
        if (JniExceptions::clear(env)) loader = nullptr;
        if (loader) appLoader_ = env->NewGlobalRef(loader);
    }
}

JniHostCallService::~JniHostCallService() {
    JNIEnv* env = JniVm::env();
    if (!env) return;  // the VM is gone: its references went with it
    // Classes recorded as missing have a null entry and nothing to release.
    for (auto& [path, cls] : classes_)
        if (cls) env->DeleteGlobalRef(cls);
    if (appLoader_) env->DeleteGlobalRef(appLoader_);
}

// insert reports whether the key is new, so a repeated failure stays silent. Callers hold the
// mutex, since `logged_` is shared between threads.
void JniHostCallService::logOnce(const std::string& key, const std::string& message) {
    if (logged_.insert(key).second) eng::Platform::instance().log("%s", message.c_str());
}

jclass JniHostCallService::loadThroughAppLoader(JNIEnv* env, const std::string& classPath) {
    if (!appLoader_) return nullptr;
    jclass loaderClass = env->GetObjectClass(appLoader_);
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (JniExceptions::clear(env) || !loadClass) return nullptr;
    jstring name = JniText::make(env, dotted(classPath));
    if (JniExceptions::clear(env) || !name) return nullptr;
    auto cls = static_cast<jclass>(env->CallObjectMethod(appLoader_, loadClass, name));
    if (JniExceptions::clear(env)) return nullptr;
    return cls;
}

// Inside the call's local frame. Finding a class (and the first lookup of a method, which
// initialises its class) runs Java code: class loading and static initialisers, which may call
// back into the game or wait for another thread's host call. So the caches are read and written
// under the mutex, and every lookup runs outside it.
jclass JniHostCallService::classFor(JNIEnv* env, const std::string& classPath) {
    // A class missing once stays missing (no class appears in a running app), so the lookup and
    // its exception are not repeated at every call.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto known = classes_.find(classPath);
        if (known != classes_.end()) return known->second;
    }
    jclass local = loadThroughAppLoader(env, classPath);
    if (!local) {
        // Without an app loader (the library was loaded by a system class) a plain lookup is
        // all there is.
        local = env->FindClass(classPath.c_str());
        if (JniExceptions::clear(env)) local = nullptr;
    }
    auto global = local ? static_cast<jclass>(env->NewGlobalRef(local)) : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto [entry, first] = classes_.emplace(classPath, global);
    if (!first) {
        // Another thread published it meanwhile.
        if (global) env->DeleteGlobalRef(global);
        return entry->second;
    }
    if (!global) logOnce("class " + classPath, "JNI: no class " + classPath);
    return global;
}

jmethodID JniHostCallService::methodFor(JNIEnv* env, jclass cls, const std::string& classPath,
                                        const std::string& method, const std::string& signature) {
    std::string key = classPath + "." + method + signature;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto known = methods_.find(key);
        if (known != methods_.end()) return known->second;
    }
    // An instance method, another signature and no method at all are the same to the VM: there
    // is no static method of that name and signature.
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (JniExceptions::clear(env)) id = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.emplace(key, id);
    if (!id)
        logOnce("method " + key,
                "JNI: no static method " + method + signature + " on " + classPath);
    return id;
}

bool JniHostCallService::invoke(JNIEnv* env, jclass cls, jmethodID id, const Signature& sig,
                                const std::vector<eng::HostValue>& args, const std::string& method,
                                eng::HostValue* result) {
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* b = std::get_if<bool>(&args[i]))
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        else if (auto* n = std::get_if<int>(&args[i]))
            values[i].i = *n;
        else if (auto* s = std::get_if<std::string>(&args[i])) {
            values[i].l = JniText::make(env, *s);
            // Out of memory for the string: no call with a null in its place.
            if (!values[i].l) {
                JniExceptions::clear(env);
                return false;
            }
        }
    }
    eng::HostValue answer;
    switch (sig.result) {
        case Kind::Void:
            env->CallStaticVoidMethodA(cls, id, values.data());
            break;
        case Kind::Boolean:
            answer = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE;
            break;
        case Kind::Int:
            answer = int(env->CallStaticIntMethodA(cls, id, values.data()));
            break;
        case Kind::Text: {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data()));
            if (!env->ExceptionCheck()) answer = JniText::read(env, text);
            break;
        }
    }
    std::string thrown;
    if (JniExceptions::clear(env, &thrown)) {
        eng::Platform::instance().log("JNI: host method %s threw %s", method.c_str(),
                                      thrown.c_str());
        return false;
    }
    if (result) *result = std::move(answer);
    return true;
}

bool JniHostCallService::callStatic(const std::string& classPath, const std::string& method,
                                    const std::string& signature,
                                    const std::vector<eng::HostValue>& args,
                                    eng::HostValue* result) {
    auto sig = Signature::parse(signature);
    if (!sig || !sig->fits(args)) {
        std::lock_guard<std::mutex> lock(mutex_);
        logOnce("signature " + method + signature,
                "JNI: " + method + signature + " does not fit its arguments");
        return false;
    }
    JNIEnv* env = JniVm::env();
    if (!env) return false;
    JniLocalFrame frame(env, jint(args.size()) + kFrameSlack);
    if (!frame.ok()) return false;
    jclass cls = classFor(env, classPath);
    if (!cls) return false;
    jmethodID id = methodFor(env, cls, classPath, method, signature);
    if (!id) return false;
    return invoke(env, cls, id, *sig, args, method, result);
}

}  // namespace platform
