#pragma once

#include <string>
#include <variant>
#include <vector>

namespace eng {

// A value passed to or returned from a static method of the host (no value, boolean, integer or
// text; texts travel as UTF-8).
using HostValue = std::variant<std::monostate, bool, int, std::string>;

// Static-method calls into the host activity. The desktop host and the Android glue implement it.
class HostCallService {
  public:
    virtual ~HostCallService() = default;
    // `classPath` is slash-separated ("com/example/Activity"); `signature` is the platform's
    // method signature ("()V", "(Ljava/lang/String;)V", "()Z"). Returns false when the class
    // has no static method of that name and signature; `result` (may be null) gets the return.
    virtual bool callStatic(const std::string& classPath, const std::string& method,
                            const std::string& signature, const std::vector<HostValue>& args,
                            HostValue* result) = 0;
};

}  // namespace eng
