#pragma once

// Ctrl-C and SIGTERM end a run of the executable in order, whatever it is doing: the frame loop
// stops within a frame, a wait on the network ends, everything in the middle of being written is
// finished, and the process exits with 128 + the signal's number (130, 143). A second signal
// ends it at once.
class StopSignals {
  public:
    // Before anything else starts (before SDL, which leaves handlers already set alone).
    static void install();
    // The exit status of a run that would end with `code`: 128 + the signal once one came.
    static int exitStatus(int code);
};
