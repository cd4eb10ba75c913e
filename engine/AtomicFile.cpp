/*
 * Replaces a file as a whole: the bytes go to a temporary beside the target and are flushed, then
 * a rename puts them in place, so a reader finds the old content or the new. A write cut short
 * leaves its temporary behind, which the sweep later knows by its name alone. It can't tell a
 * leftover from a temporary still being written, so run it while no write is under way in that
 * directory.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMarker = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX
// Fixed temporary names of older versions' writers (the settings, the dish picture), by target.
constexpr const char* kOldFixedTemps[][2] = {
    {"settings.json.tmp", "settings.json"},
    {"RenderedImage.jpg.tmp", "RenderedImage.jpg"},
};

// "a" gives ".", "/a" gives "/" and "/d/a" gives "/d".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        // A signal before any byte was written is no failure, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool AtomicFile::write(const std::string& path, const void* data, size_t size, Sync sync,
                       Crash crash) {
    if (path.empty() || (size > 0 && !data)) return false;
    std::string temp = path + kTempMarker + std::string(kTempSuffixLength, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkstemp makes the file private; the files we replace were readable like any other.
    ::fchmod(fd, 0644);

    size_t length = crash == Crash::MidWrite ? size / 2 : size;
    bool ok = writeAll(fd, static_cast<const char*>(data), length);
    // Flush before the rename, or a power loss could leave the new name on incomplete data.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (crash != Crash::None) return false;  // the process "died" here: the temporary stays
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The target is already replaced here: false means the rename may not outlast a power loss,
    // not that the old content remains.
    return sync == Sync::File || syncDirectory(directoryOf(path));
}

bool AtomicFile::isTemporaryName(const std::string& fileName, const std::string& target) {
    for (const auto& [temp, of] : kOldFixedTemps)
        if (fileName == temp) return target.empty() || target == of;
    auto marker = fileName.rfind(kTempMarker);
    if (marker == std::string::npos || marker == 0) return false;
    if (!target.empty() && fileName.compare(0, marker, target) != 0) return false;
    // For "a.json.tmp-Ab12Cd" the marker is at 6, and 6 + 5 + 6 = 17 is the whole length.
    return fileName.size() ==
               marker + std::char_traits<char>::length(kTempMarker) + kTempSuffixLength &&
           (target.empty() || marker == target.size());
}

int AtomicFile::removeStaleTemporaries(const std::string& directory, const std::string& target) {
    std::error_code ec;
    int removed = 0;
    fs::directory_iterator it(directory, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryName(it->path().filename().string(), target)) continue;
        std::error_code rm;
        if (fs::remove_all(it->path(), rm) > 0 && !rm) ++removed;
    }
    return removed;
}

}  // namespace eng
