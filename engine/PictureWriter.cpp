#include "engine/PictureWriter.h"

#include <algorithm>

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
    Waiting waiting;
    waiting.path = fullPath(path);
    waiting.width = w, waiting.height = h;
    waiting.read = std::move(read);
    waiting.done = std::move(done);
    wait(std::move(waiting));
}

void PictureWriter::saveJPEGInParts(const std::string& path, int w, int h, RowSource read,
                                    std::function<void(bool)> done, int firstReadIn) {
    Waiting waiting;
    waiting.path = fullPath(path);
    waiting.width = w, waiting.height = h;
    waiting.readRows = std::move(read);
    waiting.done = std::move(done);
    wait(std::move(waiting), firstReadIn);
}

int PictureWriter::rowsReadAFrame(int width) {
    return static_cast<int>(std::max<size_t>(1, kReadBytesPerFrame / (std::max(width, 1) * 4u)));
}

int PictureWriter::rowsReadAFrame(int width, int height) {
    int most = rowsReadAFrame(width);
    int frames = (std::max(height, 1) + most - 1) / most;
    return (std::max(height, 1) + frames - 1) / frames;  // in parts as even as can be
}

// A picture counts as asked for in the frame before the one its first part is read in.
void PictureWriter::wait(Waiting waiting, int firstReadIn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++unfinished_;
    }
    waiting.askedIn = Director::getInstance()->getTotalFrames() + std::max(firstReadIn, 1) - 1;
    waiting_.push_back(std::move(waiting));
    if (readPosted_) return;
    readPosted_ = true;
    readWhenFrameEnded(waiting_.back().askedIn);
}

// The main queue runs once a frame, early in it: a picture is read once a frame after the one it
// was asked in has begun, whichever step of that frame asked for it.
void PictureWriter::readWhenFrameEnded(unsigned long long askedIn) {
    MainQueue::instance().post([this, askedIn] {
        unsigned long long now = Director::getInstance()->getTotalFrames();
        if (!waiting_.empty() && now > askedIn) readParts();
        if (waiting_.empty()) {
            readPosted_ = false;  // read already (waitIdle)
            return;
        }
        readWhenFrameEnded(now);
    });
}

// In the order asked for, within a frame's share of bytes; a picture asked for in this frame
// (or after) waits for the next.
void PictureWriter::readParts() {
    unsigned long long now = Director::getInstance()->getTotalFrames();
    size_t budget = kReadBytesPerFrame;
    while (!waiting_.empty() && budget > 0 && waiting_.front().askedIn < now) {
        Waiting& w = waiting_.front();
        size_t row = static_cast<size_t>(std::max(w.width, 1)) * 4;
        int rows = w.readRows
                       ? std::min(rowsReadAFrame(w.width, w.height), static_cast<int>(budget / row))
                       : w.height;
        rows = std::max(rows, 1);
        budget -= std::min(budget, static_cast<size_t>(std::max(rows, 1)) * row);
        if (w.readRows && !readRowsOf(w, rows)) break;  // one part a frame
        Waiting done = std::move(w);
        waiting_.pop_front();
        enqueueRead(std::move(done));
    }
}

bool PictureWriter::readRowsOf(Waiting& w, int rows) {
    if (w.width <= 0 || w.height <= 0) return true;
    size_t row = static_cast<size_t>(w.width) * 4;
    if (w.rgba.empty()) w.rgba.resize(row * static_cast<size_t>(w.height));
    int count = std::min(rows, w.height - w.rowsRead);
    if (!w.readFailed &&
        !w.readRows(w.rowsRead, count, w.rgba.data() + row * static_cast<size_t>(w.rowsRead)))
        w.readFailed = true;
    w.rowsRead += count;
    return w.rowsRead >= w.height;
}

void PictureWriter::enqueueRead(Waiting w) {
    std::vector<unsigned char> rgba;
    if (w.readRows) {
        if (!w.readFailed) rgba = std::move(w.rgba);
    } else if (w.read) {
        rgba = w.read();
    }
    enqueue({std::move(w.path), jpegOf(w.width, w.height, std::move(rgba)), std::move(w.done)});
}

void PictureWriter::readWaiting() {
    while (!waiting_.empty()) {
        Waiting w = std::move(waiting_.front());
        waiting_.pop_front();
        if (w.readRows) readRowsOf(w, w.height);
        enqueueRead(std::move(w));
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
