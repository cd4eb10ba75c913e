#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/HostCallService.h"

namespace platform {

// Static-method calls into the host's Java classes. The classes are resolved while the library
// loads, when the VM looks classes up through the app's own class loader; on the game's native
// thread a plain lookup would see only the system classes. Other class paths are asked of that
// same loader later.
//
// Every call runs in its own local frame, so no local reference outlives it, and a pending
// exception is logged and cleared. A class or method that cannot be found, a signature that does
// not fit the arguments, or an instance method where a static one is asked for is logged once and
// makes the call a no-op that reports false. Class and method lookups run Java code (the app's
// class loader, static initialisers), so they run outside the service's lock; only the caches
// are read and written under it.
class JniHostCallService : public eng::HostCallService {
  public:
    // `env` is the loading thread's; `classPaths` are slash-separated. Classes not found are
    // left out (and logged).
    JniHostCallService(JNIEnv* env, const std::vector<std::string>& classPaths);
    ~JniHostCallService() override;
    JniHostCallService(const JniHostCallService&) = delete;
    JniHostCallService& operator=(const JniHostCallService&) = delete;

    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const std::vector<eng::HostValue>& args,
                    eng::HostValue* result) override;

  private:
    struct Signature;
    jclass classFor(JNIEnv* env, const std::string& classPath);
    jclass loadThroughAppLoader(JNIEnv* env, const std::string& classPath);
    jmethodID methodFor(JNIEnv* env, jclass cls, const std::string& classPath,
                        const std::string& method, const std::string& signature);
    bool invoke(JNIEnv* env, jclass cls, jmethodID id, const Signature& sig,
                const std::vector<eng::HostValue>& args, const std::string& method,
                eng::HostValue* result);
    void logOnce(const std::string& key, const std::string& message);

    std::mutex mutex_;
    std::map<std::string, jclass> classes_;     // global references; null: known to be missing
    std::map<std::string, jmethodID> methods_;  // null: known to be missing
    std::set<std::string> logged_;
    jobject appLoader_ = nullptr;  // global reference; null when no class was found at load
};

}  // namespace platform
