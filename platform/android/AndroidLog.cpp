/*
 * Routes the engine's log output into Android's log at info priority.
 */
#include "platform/android/AndroidLog.h"

#include <android/log.h>

#include "engine/Platform.h"

namespace platform {

void AndroidLog::install() {
    eng::Platform::instance().setLogSink([](const std::string& line) {
        // The fixed format keeps a '%' inside a line literal.
        __android_log_print(ANDROID_LOG_INFO, "pancake", "%s", line.c_str());
    });
}

}  // namespace platform
