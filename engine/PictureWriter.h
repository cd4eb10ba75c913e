#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// Writes pictures to files on a worker thread, so that a frame only hands its pixels over. Each
// file is written as AtomicFile writes (a unique temporary name, flushed, renamed over the old
// one): a reader (the host sharing it, the next launch) sees the old picture or the new one, never
// half of one. Writes land in the order they were asked for. When a file is in place, the "file"
// event is reported and `done` is called on the main thread (through the main queue).
//
// A picture drawn in this frame can be handed over before its pixels are read (saveJPEGLater):
// they are read on the main thread in a later frame, once GL has drawn them, so the frame that
// draws a picture does not also wait for it to be drawn and copied.
class PictureWriter {
  public:
    static PictureWriter& instance();
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // `rgba`: rows top-down; the JPEG has no alpha. A relative path is taken in the writable
    // directory as it is now.
    void saveJPEG(const std::string& path, int w, int h, std::vector<unsigned char> rgba,
                  std::function<void(bool written)> done = {});
    // Reads the pixels from `read` (main thread, rows top-down) at the start of a frame after
    // this one, then writes them as saveJPEG does. Writes still land in the order asked for.
    using PixelSource = std::function<std::vector<unsigned char>()>;
    void saveJPEGLater(const std::string& path, int w, int h, PixelSource read,
                       std::function<void(bool written)> done = {});
    // As saveJPEGLater, the rows read a part at a time, a part a frame from the frame after this
    // one (reading a whole large picture back costs about a frame's drawing): `read` copies rows
    // [first, first + count) into `into` and says whether it could. The parts read are those of
    // one picture drawn once: it must not be drawn into until it is read. `firstReadIn`: the
    // frame after this one the first part is read in (2: a picture whose drawing starts in the
    // next frame has its first part a frame before it is read).
    using RowSource = std::function<bool(int first, int count, unsigned char* into)>;
    void saveJPEGInParts(const std::string& path, int w, int h, RowSource read,
                         std::function<void(bool written)> done = {}, int firstReadIn = 1);
    static constexpr size_t kReadBytesPerFrame = 512u << 10;
    // The rows of a picture `width` wide read in a frame at most, and those of one `height`
    // high too (its parts as even as can be).
    static int rowsReadAFrame(int width);
    static int rowsReadAFrame(int width, int height);
    // Makes the file's bytes with `encode` on the worker (resampling, compressing: whatever turns
    // what the main thread handed over into the file) and writes them as saveJPEG does; nothing
    // is written when it gives none.
    using Encoder = std::function<std::vector<unsigned char>()>;
    void saveEncoded(const std::string& path, Encoder encode,
                     std::function<void(bool written)> done = {});
    // Main thread. Reads every picture still waiting to be read now, then blocks until every
    // write asked for so far has finished (their reports still come through the main queue).
    // Before reading a picture back, before going to the background, at exit.
    void waitIdle();
    // Main thread. Blocks until every write handed to the worker so far has finished; pictures
    // still waiting to be read stay waiting. A run on a virtual clock calls it after each frame,
    // so that a write's report lands in the next frame however fast the worker was (an undrawn
    // frame takes far less time than a JPEG).
    void waitForWrites();
    // Writes asked for and not yet finished.
    size_t pending() const;

  private:
    struct Job {
        std::string path;
        Encoder encode;
        std::function<void(bool)> done;
    };
    struct Waiting {
        std::string path;
        int width = 0, height = 0;
        PixelSource read;
        std::function<void(bool)> done;
        RowSource readRows;  // instead of `read`: a part at a time into `rgba`
        unsigned long long askedIn = 0;
        std::vector<unsigned char> rgba;
        int rowsRead = 0;
        bool readFailed = false;
    };
    PictureWriter();
    void work();
    void readWaiting();
    void wait(Waiting waiting, int firstReadIn = 1);
    void readWhenFrameEnded(unsigned long long askedIn);
    void readParts();
    // Reads at most `rows` more rows of a picture read in parts; true once it is all read.
    static bool readRowsOf(Waiting& w, int rows);
    void enqueueRead(Waiting w);
    void enqueue(Job job);
    static std::string fullPath(const std::string& path);
    static Encoder jpegOf(int w, int h, std::vector<unsigned char> rgba);
    static bool writeReplacing(const std::string& path, const std::vector<unsigned char>& bytes);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::deque<Waiting> waiting_;  // main thread only
    bool readPosted_ = false;      // a read is on the main queue
    size_t unfinished_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng
