#pragma once

#include <string>

namespace platform {

// The phone's part of a start from SDL's activity, on SDL's thread: the log goes to logcat, the
// back key reaches the game only (not the activity, which would close), and the resources come
// out of the app's package through the activity's asset manager.
class AndroidStart {
  public:
    // Returns the app's internal storage folder, the writable directory (empty when SDL cannot
    // tell, with the reason logged).
    static std::string prepare();

  private:
    static void useActivityAssets();
};

}  // namespace platform
