/*
 * Resolves file names against the resources and a writable folder, reads whole files and replaces
 * them on disk. fullPathForFilename() decides where a relative name lives; getData(), and
 * getString() through it, read what it returns. While a packaged source is set, a path that comes
 * back relative belongs to that source, so the form of the path carries meaning. The two folders
 * belong to one FileUtils object, the packaged source to the whole process.
 */
#include "engine/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Observer.h"
#include "engine/ResourceSource.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool isRegularFile(const std::string& path) {
    // With the error_code overload a failed lookup counts as "no file" instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The app's packaged resources outlive every run: a phone sets them once, before the first.
std::shared_ptr<ResourceSource>& packagedResources() {
    static std::shared_ptr<ResourceSource> source;
    return source;
}

}  // namespace

FileUtils& FileUtils::instance() {
    return Engine::current().files();
}

void FileUtils::setResourceDir(std::string dir) {
    resourceDir_ = std::move(dir);
}

const std::string& FileUtils::resourceDir() const {
    return resourceDir_;
}

void FileUtils::setResourceSource(std::shared_ptr<ResourceSource> source) {
    packagedResources() = std::move(source);
}

void FileUtils::setWritableDir(std::string dir) {
    // Cleared first, so an empty dir brings getWritablePath() back to "./".
    writableDir_.clear();
    if (dir.empty()) return;
    // Absolute from the start: a relative folder would be looked up under the resources first
    // and joined to itself a second time.
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    // Normalising works on the text alone: "/data/./tmp/../save" becomes "/data/save". If no
    // absolute form can be had, the folder is kept as given.
    writableDir_ = ec ? dir : absolute.lexically_normal().string();
    fs::create_directories(writableDir_, ec);
    // Set once at start, before anything is written: what a killed write left is never read.
    AtomicFile::removeStaleTemporaries(writableDir_);
}

std::string FileUtils::getWritablePath() const {
    if (writableDir_.empty()) return "./";
    return writableDir_.back() == '/' ? writableDir_ : writableDir_ + "/";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (isAbsolute(name)) return name;
    if (const auto& source = packagedResources()) {
        // The name stays relative on purpose: getData() takes that as the sign to ask the source.
        if (source->exists(name)) return name;
        std::string inWritable = getWritablePath() + name;
        return isRegularFile(inWritable) ? inWritable : name;
    }
    std::string inResources = joined(resourceDir_, name);
    if (isRegularFile(inResources)) return inResources;
    std::string inWritable = getWritablePath() + name;
    if (isRegularFile(inWritable)) return inWritable;
    // Found nowhere: the resource path is returned all the same, so a result does not prove that
    // the file exists.
    return inResources;
}

bool FileUtils::isFileExist(const std::string& path) const {
    // Unlike fullPathForFilename(), this does not search the writable folder for a relative name;
    // a file there needs its absolute path.
    if (const auto& source = packagedResources(); source && !isAbsolute(path))
        return source->exists(path);
    return isRegularFile(isAbsolute(path) ? path : joined(resourceDir_, path));
}

std::optional<std::vector<unsigned char>> FileUtils::getData(const std::string& path) const {
    std::string full = fullPathForFilename(path);
    if (const auto& source = packagedResources(); source && !isAbsolute(full))
        return source->read(full);
    if (!isRegularFile(full)) return std::nullopt;
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char chunk[64 * 1024];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread() returns 0 both at the end and on an error, so the stream is asked before it is
    // closed. A partly read file gives nullopt, an empty one an empty vector.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

std::string FileUtils::getString(const std::string& path) const {
    auto bytes = getData(path);
    // A missing file and an empty one look the same here; getData() tells them apart.
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

bool FileUtils::writeData(const std::string& path, const void* data, size_t size) {
    std::string full = isAbsolute(path) ? path : getWritablePath() + path;
    if (!AtomicFile::write(full, data, size)) return false;
    // Emitted only once the file has been replaced, with its name but not its folder.
    Observer::emit("file", {{"name", baseName(full)}, {"bytes", static_cast<int>(size)}});
    return true;
}

}  // namespace eng
