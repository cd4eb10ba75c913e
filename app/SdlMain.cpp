// The shared library's start: SDL's Java activity opens the app's library, looks SDL_main up by
// name and calls it on SDL's own thread (attached to the VM) with the activity's arguments.

#include <jni.h>

#include "app/GameStart.h"
#include "app/JniLibrary.h"
#ifdef __ANDROID__
#include "platform/android/AndroidStart.h"
#endif

extern "C" JNIEXPORT int SDL_main(int argc, char* argv[]) {
    StartHost host;
    // Null when no VM loaded the library (a plain program that opened it): the desktop stand-in.
    host.calls = JniLibrary::hostCalls();
    host.keepsProcess = true;
#ifdef __ANDROID__
    host.dataDir = platform::AndroidStart::prepare();
#endif
    return GameStart::run(argc, argv, host);
}
