#include "engine/PictureWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"

namespace eng {
namespace {

constexpr int kJpegQuality = 90;

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// The rename itself is only durable once the folder that holds the name is flushed too.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PictureWriter& PictureWriter::instance() {
    static PictureWriter writer;
    return writer;
}

// The main queue must outlive the worker's last report: make it first, so it is destroyed last.
PictureWriter::PictureWriter() {
    MainQueue::instance();
    worker_ = std::thread([this] { work(); });
}

PictureWriter::~PictureWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();  // what was asked for is still written
}

void PictureWriter::saveJPEG(const std::string& path, int w, int h, std::vector<unsigned char> rgba,
                             std::function<void(bool)> done) {
    std::string full =
        !path.empty() && path[0] == '/' ? path : FileUtils::instance().getWritablePath() + path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({std::move(full), w, h, std::move(rgba), std::move(done)});
        ++unfinished_;
    }
    wake_.notify_one();
}

void PictureWriter::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0; });
}

size_t PictureWriter::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unfinished_;
}

void PictureWriter::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to write
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        bool whole = job.rgba.size() == static_cast<size_t>(job.width) * job.height * 4;
        std::vector<unsigned char> bytes =
            whole ? Image::encodeJPEG(job.width, job.height, job.rgba.data(), kJpegQuality)
                  : std::vector<unsigned char>{};
        bool written = !bytes.empty() && writeReplacing(job.path, bytes);
        MainQueue::instance().post(
            [name = baseName(job.path), size = bytes.size(), written, done = std::move(job.done)] {
                if (written)
                    Observer::emit("file", {{"name", name}, {"bytes", static_cast<int>(size)}});
                if (done) done(written);
            });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --unfinished_;
        }
        idle_.notify_all();
    }
}

bool PictureWriter::writeReplacing(const std::string& path,
                                   const std::vector<unsigned char>& bytes) {
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                   std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

}  // namespace eng
