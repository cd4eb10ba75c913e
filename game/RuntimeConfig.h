#pragma once

#include <string>

// What the desktop executable's flags may change: the web-service base address, whether the
// host reports a connection and whether the grown-ups' gate stands before anything that leaves
// the game. The Android build keeps the compiled defaults.
struct RuntimeConfig {
    std::string webServiceHost;
    bool online = false;
    bool parentalGate = false;

    static RuntimeConfig& instance();
};
