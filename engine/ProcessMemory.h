#pragma once

namespace eng {

// Keeps the process's heap small: on the desktop and headless, the software GL keeps texture
// storage in our heap, so freed pictures are memory the system should get back.
class ProcessMemory {
  public:
    // First thing in main(), before any thread starts. glibc gives each thread that allocates a
    // heap of its own, and each keeps what was freed in it: the software GL's render threads
    // and the picture decoders raised the peak by ~12 MiB that way, for no speed we could
    // measure. With one heap, what one thread frees the next one reuses.
    static void useOneHeap();
    // Hands the heap's free pages back to the system (a millisecond or so); after pictures went.
    static void returnFreePages();
};

}  // namespace eng
