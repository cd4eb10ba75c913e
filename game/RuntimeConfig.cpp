/*
 * Holds one changeable configuration, built from compiled defaults on first use.
 */
#include "game/RuntimeConfig.h"

#include "game/Settings.h"

RuntimeConfig& RuntimeConfig::instance() {
    static RuntimeConfig config{Settings::kWebServiceHost, false, Settings::kParentalGate};
    return config;
}
