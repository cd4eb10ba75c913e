#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Whole-file writes that a kill, a crash or a full disk at any moment cannot tear: the bytes go
// to a temporary file of a unique name beside the target ("NAME.tmp-XXXXXX"), are flushed and
// synced, and the temporary file is renamed over the target. Readers find the old file or the
// new one, never a mix.
class AtomicFile {
  public:
    enum class Sync {
        File,              // the data is on disk before the rename: old or new after a power cut
        FileAndDirectory,  // and the rename too: the new file once write() returns true
    };
    // Test hook: where a simulated crash stops the write (the temporary file is left behind).
    enum class Crash { None, MidWrite, BeforeRename };

    // False when nothing was replaced (the old file, if any, is untouched).
    static bool write(const std::string& path, const void* data, size_t size,
                      Sync sync = Sync::File, Crash crash = Crash::None);

    // Removes what unfinished writes left in `directory`: entries named like our temporary files
    // (folders too), and the fixed names older versions used ("settings.json.tmp",
    // "RenderedImage.jpg.tmp"); only those of `target` when one is named. Returns how many. Call
    // it at start, before anything writes.
    static int removeStaleTemporaries(const std::string& directory, const std::string& target = "");
    // Whether `fileName` is a temporary file of ours (of `target`, when one is named).
    static bool isTemporaryName(const std::string& fileName, const std::string& target = "");
};

}  // namespace eng
