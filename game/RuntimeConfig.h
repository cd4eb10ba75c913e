#pragma once

#include <string>

// What the desktop executable's flags may change: the web-service base address and whether the
// host reports a connection. The Android build keeps the compiled defaults.
struct RuntimeConfig {
    std::string webServiceHost;
    bool online = false;

    static RuntimeConfig& instance();
};
