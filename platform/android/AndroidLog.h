#pragma once

namespace platform {

// Sends the engine's log lines to the phone's system log (logcat), tagged "pancake".
class AndroidLog {
  public:
    static void install();
};

}  // namespace platform
