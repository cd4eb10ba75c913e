#include "engine/PictureWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"

namespace {

namespace fs = std::filesystem;
using eng::PictureWriter;

std::vector<unsigned char> solid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    }
    return px;
}

// The writer, queue, observer and file utilities are process-wide instances, so SetUp gives each
// test a new folder and an empty queue, and TearDown takes its settings off again.
class PictureWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pancake-pictures-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        dir = mkdtemp(pattern.data());
        eng::FileUtils::instance().setWritableDir(dir);
        eng::MainQueue::instance().clear();
        eng::Observer::setSink([this](const std::string& ev, const eng::ObservedFields& fields) {
            if (ev == "file") reported.push_back(std::get<std::string>(fields.at(0).second));
        });
    }
    void TearDown() override {
        // Writing has to end before the folder is removed. Clearing the queue then drops callbacks
        // that may refer to locals of the finished test, and the sink goes because it captures
        // this fixture.
        PictureWriter::instance().waitIdle();
        eng::MainQueue::instance().clear();
        eng::Observer::setSink(nullptr);
        eng::FileUtils::instance().setWritableDir("");
        fs::remove_all(dir);
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }
    std::string dir;
    std::vector<std::string> reported;
};

TEST_F(PictureWriterTest, WritesInOrderReplacingTheFileAndReportsOnTheMainThread) {
    std::ofstream(dir + "/dish.jpg") << "an older picture, longer than nothing";
    std::vector<bool> results;
    auto& writer = PictureWriter::instance();
    writer.saveJPEG("dish.jpg", 64, 48, solid(64, 48, 250, 20, 20),
                    [&](bool ok) { results.push_back(ok); });
    writer.saveJPEG("dish.jpg", 64, 48, solid(64, 48, 20, 20, 250),
                    [&](bool ok) { results.push_back(ok); });
    writer.waitIdle();
    EXPECT_EQ(writer.pending(), 0u);
    EXPECT_TRUE(reported.empty() && results.empty()) << "reported before the main queue ran";

    eng::MainQueue::instance().runPending();
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(reported, (std::vector<std::string>{"dish.jpg", "dish.jpg"}));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"dish.jpg"}) << "a temporary file was left";
    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(dir + "/dish.jpg"));
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    // Row 24, column 32, four bytes per pixel: (24 * 64 + 32) * 4 = 6272. JPEG is lossy, so the
    // colour is tested by limits and not for the exact 20 and 250.
    const unsigned char* centre = picture.rgba().data() + (24 * 64 + 32) * 4;
    EXPECT_LT(centre[0], 40) << "the first write landed last";
    EXPECT_GT(centre[2], 220);
}

TEST_F(PictureWriterTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    std::ofstream(dir + "/dish.jpg") << "old";
    struct Case {
        const char* name;
        std::string path;
        int w, h;
        std::vector<unsigned char> rgba;
    };
    const Case cases[] = {
        {"folder missing", dir + "/gone/dish.jpg", 8, 8, solid(8, 8, 1, 2, 3)},
        {"pixels short of the size", "dish.jpg", 8, 8, solid(8, 7, 1, 2, 3)},
        {"no pixels", "dish.jpg", 0, 0, {}},
        // Encoded and written, but the final rename cannot replace a folder that holds a file.
        {"a folder in the way", "album", 8, 8, solid(8, 8, 1, 2, 3)},
    };
    fs::create_directories(dir + "/album");
    std::ofstream(dir + "/album/kept") << "k";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        bool ok = true;
        PictureWriter::instance().saveJPEG(c.path, c.w, c.h, c.rgba, [&](bool written) {
            ++calls;
            ok = written;
        });
        PictureWriter::instance().waitIdle();
        eng::MainQueue::instance().runPending();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(reported.empty());
    std::ifstream old(dir + "/dish.jpg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
    auto left = filesInDir();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"album", "dish.jpg"})) << "a temporary file was left";
    EXPECT_TRUE(fs::exists(dir + "/album/kept"));
}

// Pictures go through the same unique temporaries as every other file: what a kill left of an
// older write neither blocks the next one nor outlives the next start.
TEST_F(PictureWriterTest, LeftoverTemporariesNeverBlockAPictureAndGoAtTheNextStart) {
    // An older version's fixed temporary name, here a folder, and one of a unique name.
    fs::create_directories(dir + "/RenderedImage.jpg.tmp/inside");
    std::ofstream(dir + "/RenderedImage.jpg.tmp-Ab12Cd") << "half a picture";
    bool ok = false;
    PictureWriter::instance().saveJPEG("RenderedImage.jpg", 8, 8, solid(8, 8, 200, 10, 10),
                                       [&](bool written) { ok = written; });
    PictureWriter::instance().waitIdle();
    eng::MainQueue::instance().runPending();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(eng::AtomicFile::isTemporaryName("RenderedImage.jpg.tmp"));

    eng::FileUtils::instance().setWritableDir(dir);  // the next start
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"RenderedImage.jpg"});
}

// Gives transparent black when the picture can't be loaded. Both isRed and the green check refuse
// that, so a missing file shows up as a failed expectation.
eng::Color4B centreOf(const std::string& path) {
    eng::Image image;
    if (!image.initWithFile(path)) return {0, 0, 0, 0};
    const unsigned char* p =
        image.rgba().data() + (image.height() / 2 * image.width() + image.width() / 2) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool isRed(eng::Color4B c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}

// A picture handed over before its pixels are read: read at the start of the next frame, or at
// once by waitIdle, and still written in the order asked for.
TEST_F(PictureWriterTest, PixelsReadLaterAreReadInTheNextFrameAndKeepTheirPlaceInTheOrder) {
    auto& writer = PictureWriter::instance();
    auto* director = eng::Director::getInstance();
    int reads = 0;
    auto red = [&reads] {
        ++reads;
        return solid(32, 32, 240, 10, 10);
    };
    std::string dish = dir + "/dish.jpg";

    writer.saveJPEGLater("dish.jpg", 32, 32, red);
    eng::MainQueue::instance().runPending();  // still the frame that asked
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writer.pending(), 1u);
    director->tick(1.0 / 60);
    EXPECT_EQ(reads, 1);
    writer.waitIdle();
    EXPECT_TRUE(isRed(centreOf(dish)));

    // A later picture lands after the one still waiting to be read.
    writer.saveJPEGLater("dish.jpg", 32, 32, red);
    writer.saveJPEG("dish.jpg", 32, 32, solid(32, 32, 10, 240, 10));
    // The waiting picture has been read by the time saveJPEG returns; that is how the earlier
    // request keeps its place ahead of the new one.
    EXPECT_EQ(reads, 2);
    writer.waitIdle();
    eng::Color4B last = centreOf(dish);
    EXPECT_TRUE(last.g > 200 && last.r < 60) << int(last.r) << "," << int(last.g);

    // Waiting for the writer reads what is still waiting, with no frame in between.
    writer.saveJPEGLater("dish.jpg", 32, 32, red);
    writer.waitIdle();
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(isRed(centreOf(dish)));
    EXPECT_EQ(writer.pending(), 0u);
    eng::MainQueue::instance().runPending();
    // Four saves were asked for, three read later and one direct, and each reports once although
    // they share a file name.
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"dish.jpg"});
}

// A run on a virtual clock waits for the writes handed over in a frame before the next one, so
// their reports land in the same frame on every run; a picture still waiting to be read stays.
TEST_F(PictureWriterTest, WaitingForWritesFinishesWhatTheWorkerHoldsAndLeavesWhatWaits) {
    auto& writer = PictureWriter::instance();
    int reads = 0;
    writer.saveJPEG("big.jpg", 2048, 2048, solid(2048, 2048, 10, 240, 10));
    writer.saveJPEGLater("dish.jpg", 32, 32, [&reads] {
        ++reads;
        return solid(32, 32, 240, 10, 10);
    });
    writer.waitForWrites();
    EXPECT_EQ(writer.pending(), 1u);  // the dish, not read yet
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(fs::exists(dir + "/big.jpg"));
    eng::MainQueue::instance().runPending();
    EXPECT_EQ(reported, std::vector<std::string>{"big.jpg"});
    // The dish's read is still posted; the queue must run it once it is done, or the next
    // picture waits on a read the fixture's cleared queue no longer holds.
    writer.waitIdle();
    eng::MainQueue::instance().runPending();
}

}  // namespace

// A picture read in parts: a frame's share of rows from the next frame on, in order, the rest at
// once when the writer is waited for; a part that cannot be read writes nothing.
TEST_F(PictureWriterTest, APictureReadInPartsIsReadAShareAFrameAndWhole) {
    auto& writer = PictureWriter::instance();
    auto* director = eng::Director::getInstance();
    constexpr int kWidth = 512;  // 2 KiB a row
    int most = static_cast<int>(PictureWriter::kReadBytesPerFrame / (kWidth * 4));
    int height = most * 2 + most / 2;
    int rows = PictureWriter::rowsReadAFrame(kWidth, height);
    ASSERT_LE(rows, most);
    ASSERT_GT(rows * 3, height) << "three parts as even as can be";
    std::vector<std::pair<int, int>> reads;
    std::vector<unsigned char> red = solid(kWidth, height, 240, 10, 10);
    auto source = [&](int first, int count, unsigned char* into) {
        reads.emplace_back(first, count);
        std::copy_n(red.begin() + static_cast<ptrdiff_t>(first) * kWidth * 4, count * kWidth * 4,
                    into);
        return true;
    };

    writer.saveJPEGInParts("dish.jpg", kWidth, height, source);
    eng::MainQueue::instance().runPending();
    EXPECT_TRUE(reads.empty()) << "not in the frame that asked";
    director->tick(1.0 / 60);
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{0, rows}}));
    director->tick(1.0 / 60);
    director->tick(1.0 / 60);
    director->tick(1.0 / 60);
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{
                         {0, rows}, {rows, rows}, {2 * rows, height - 2 * rows}}));
    writer.waitIdle();
    EXPECT_TRUE(isRed(centreOf(dir + "/dish.jpg")));

    // Waited for at once: the rows left are read in one go, and the file follows them.
    reads.clear();
    writer.saveJPEGInParts("dish.jpg", kWidth, height, source);
    director->tick(1.0 / 60);
    writer.waitIdle();
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{0, rows}, {rows, height - rows}}));

    // Asked to start a frame later (its first band is drawn in the frame between).
    reads.clear();
    writer.saveJPEGInParts("dish.jpg", kWidth, height, source, {}, 2);
    director->tick(1.0 / 60);
    EXPECT_TRUE(reads.empty()) << "read in the frame after asking";
    director->tick(1.0 / 60);
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{0, rows}}));
    writer.waitIdle();

    bool called = false, written = true;
    writer.saveJPEGInParts(
        "unread.jpg", kWidth, height, [](int, int, unsigned char*) { return false; },
        [&](bool ok) {
            called = true;
            written = ok;
        });
    writer.waitIdle();
    eng::MainQueue::instance().runPending();
    EXPECT_TRUE(called);
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(dir + "/unread.jpg"));
}
