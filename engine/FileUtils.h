#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class ResourceSource;

// The two folders the game sees: the read-only resources and the writable directory (stored
// settings, downloaded documents, saved pictures).
class FileUtils {
  public:
    static FileUtils& instance();

    void setResourceDir(std::string dir);
    const std::string& resourceDir() const;
    // When set, the resources come from the source instead of the resource folder (files in the
    // writable directory are still found); null goes back to the folder. The source is the
    // process's (the app's package, set before the first run): every run's files use it.
    void setResourceSource(std::shared_ptr<ResourceSource> source);
    // Kept as an absolute path (a relative one is taken from the current directory now); the
    // folder and its parents are created when they do not exist, and the temporary files of
    // writes that never finished are removed.
    void setWritableDir(std::string dir);
    // With a trailing '/'; "./" until a writable directory is set.
    std::string getWritablePath() const;

    // An absolute path (every path in the writable directory is one) stays as it is; otherwise
    // resourceDir/name if it exists, else writable/name if it exists, else resourceDir/name.
    // With a resource source, a name the source has stays relative.
    std::string fullPathForFilename(const std::string& name) const;
    // Absolute or resource-relative.
    bool isFileExist(const std::string& path) const;
    // The whole file, binary; a relative name is resolved with fullPathForFilename.
    std::optional<std::vector<unsigned char>> getData(const std::string& path) const;
    // Empty when missing.
    std::string getString(const std::string& path) const;
    // Replaces the file with exactly `size` bytes, atomically (AtomicFile): a kill or a full disk
    // midway leaves the old file whole. A relative path is taken in the writable directory.
    // False when the file could not be replaced.
    bool writeData(const std::string& path, const void* data, size_t size);

  private:
    std::string resourceDir_;
    std::string writableDir_;
};

}  // namespace eng
