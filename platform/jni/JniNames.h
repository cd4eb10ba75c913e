#pragma once

#include <string>
#include <string_view>

namespace platform {

// The VM's rule for the symbol of a native method: "Java_", the mangled class path, '_', the
// mangled method name. Mangling keeps ASCII letters and digits, turns '/' (or '.') into '_',
// and escapes '_' as "_1", ';' as "_2", '[' as "_3" and any other UTF-16 unit as "_0xxxx"
// (four lowercase hex digits).
class JniNames {
  public:
    static std::string mangle(std::string_view utf8);
    static std::string nativeMethodSymbol(std::string_view classPath, std::string_view method);
};

}  // namespace platform
