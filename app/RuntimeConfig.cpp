/*
 * Builds the one shared configuration on first use, with the web host from the settings.
 */
#include "app/RuntimeConfig.h"

#include "app/Settings.h"

RuntimeConfig& RuntimeConfig::instance() {
    static RuntimeConfig config{Settings::kWebServiceHost, false};
    return config;
}
