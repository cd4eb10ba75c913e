#include "engine/PictureWriter.h"

#include "engine/AtomicFile.h"
#include "engine/Director.h"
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

std::string PictureWriter::fullPath(const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : FileUtils::instance().getWritablePath() + path;
}

void PictureWriter::saveJPEG(const std::string& path, int w, int h, std::vector<unsigned char> rgba,
                             std::function<void(bool)> done) {
    readWaiting();  // an earlier picture still to be read is written first
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++unfinished_;
    }
    enqueue({fullPath(path), jpegOf(w, h, std::move(rgba)), std::move(done)});
}

void PictureWriter::saveEncoded(const std::string& path, Encoder encode,
                                std::function<void(bool)> done) {
    readWaiting();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++unfinished_;
    }
    enqueue({fullPath(path), std::move(encode), std::move(done)});
}

PictureWriter::Encoder PictureWriter::jpegOf(int w, int h, std::vector<unsigned char> rgba) {
    return [w, h, rgba = std::move(rgba)] {
        bool whole = rgba.size() == static_cast<size_t>(w) * h * 4;
        return whole ? Image::encodeJPEG(w, h, rgba.data(), kJpegQuality)
                     : std::vector<unsigned char>{};
    };
}

void PictureWriter::saveJPEGLater(const std::string& path, int w, int h, PixelSource read,
                                  std::function<void(bool)> done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++unfinished_;
    }
    waiting_.push_back({fullPath(path), w, h, std::move(read), std::move(done)});
    readWhenFrameEnded(Director::getInstance()->getTotalFrames());
}

// The main queue runs once a frame, early in it: the read waits until a frame after the one it
// was asked in has begun, whichever step of that frame asked for it.
void PictureWriter::readWhenFrameEnded(unsigned long long askedIn) {
    MainQueue::instance().post([this, askedIn] {
        if (waiting_.empty()) return;  // read already (waitIdle)
        if (Director::getInstance()->getTotalFrames() <= askedIn)
            readWhenFrameEnded(askedIn);
        else
            readWaiting();
    });
}

void PictureWriter::readWaiting() {
    while (!waiting_.empty()) {
        Waiting w = std::move(waiting_.front());
        waiting_.pop_front();
        std::vector<unsigned char> rgba = w.read ? w.read() : std::vector<unsigned char>{};
        enqueue({std::move(w.path), jpegOf(w.width, w.height, std::move(rgba)), std::move(w.done)});
    }
}

// The caller has counted the job as unfinished already.
void PictureWriter::enqueue(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PictureWriter::waitIdle() {
    readWaiting();
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0; });
}

void PictureWriter::waitForWrites() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == waiting_.size(); });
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
        std::vector<unsigned char> bytes = job.encode ? job.encode() : std::vector<unsigned char>{};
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
    // The rename is flushed too: the picture is there for the host once it hears of it.
    return AtomicFile::write(path, bytes.data(), bytes.size(), AtomicFile::Sync::FileAndDirectory);
}

}  // namespace eng
