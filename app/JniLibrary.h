#pragma once

#include <memory>

namespace eng {
class HostCallService;
}

// The shared library's side of the VM: when the VM loads the library it resolves the host's
// classes (through the app's class loader) and keeps the call service that every run inside this
// VM hands to the game.
class JniLibrary {
  public:
    // Null until the VM has loaded the library.
    static std::shared_ptr<eng::HostCallService> hostCalls();
};
