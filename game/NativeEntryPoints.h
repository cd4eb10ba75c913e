#pragma once

#include <string>
#include <vector>

// The entry points the host activity (and the feedback activity) call, by method name, for the
// parts of the game that stand in for the host (the desktop host, the scenario runner, tests).
// Their exported symbols, with the VM's types, are declared in platform/jni/JniEntryPoints.h.
class NativeEntryPoints {
  public:
    struct Entry {
        const char* method;
        const char* exportedName;
        void (*function)();  // the exported entry point, called with no VM environment
    };
    static const std::vector<Entry>& all();
    // Calls the entry point with this method name, as the desktop host does; false when there
    // is none.
    static bool call(const std::string& method);
};
