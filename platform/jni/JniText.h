#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace platform {

// Text crossing the VM's border, always as UTF-16 (the VM's "modified UTF-8" would mangle NULs
// and characters outside the basic plane).
class JniText {
  public:
    // A new VM string; null with an exception pending when the VM has no memory for it.
    static jstring make(JNIEnv* env, const std::string& utf8);
    // The string's text as UTF-8 (empty for null).
    static std::string read(JNIEnv* env, jstring text);
    // For a C string (a command-line word): nullopt when the text holds a NUL, which would cut it.
    static std::optional<std::string> readWord(JNIEnv* env, jstring text);
    // For the log: NULs written as \0, and at most `maxBytes` bytes of text (cut on a character
    // boundary) followed by how long the whole was.
    static std::string forLog(const std::string& text, size_t maxBytes = kMaxLogged);
    static constexpr size_t kMaxLogged = 4096;
};

}  // namespace platform
