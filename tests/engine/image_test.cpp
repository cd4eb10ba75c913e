/*
 * Tests how eng::Image decodes PNG and JPEG, saves both formats, rejects damaged input and
 * enforces size limits. Inputs are PNGs built byte by byte here, or pictures saved through Image
 * and read back from a directory that lives for one test. Global allocation is instrumented as
 * well: while a flag is on, the size of the biggest single request is kept. The limit test resets
 * that record, turns the flag on, decodes, and turns it off before it checks.
 */
#include "engine/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/FileUtils.h"

// The largest single allocation made while `tracking` is on: shows that an oversized picture is
// refused from its header, before its pixel buffer exists.
namespace {
// Both are atomics with constant initial values: allocation can happen in any thread, and also
// before main, while other globals are still being constructed.
std::atomic<bool> tracking{false};
std::atomic<size_t> largestAllocation{0};
}  // namespace

namespace {
// Raises the recorded maximum without a lock. When another thread changes it first,
// compare_exchange_weak puts the current value into `seen` and the loop tests again: with 100
// recorded, threads bringing 300 and 500 end at 500 in either order. It must not allocate, since
// operator new calls it.
void noteAllocation(std::size_t size) {
    if (!tracking.load(std::memory_order_relaxed)) return;
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
}  // namespace

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define IMAGE_TEST_UNDER_TSAN 1
#endif
#endif

#ifdef IMAGE_TEST_UNDER_TSAN
// ThreadSanitizer's runtime owns the global operators; its allocation hook sees every allocation.
#include <sanitizer/allocator_interface.h>
namespace {
void onAllocation(const volatile void*, std::size_t size) {
    noteAllocation(size);
}
void onFree(const volatile void*) {}
// The variable's initialiser installs the hooks before the tests run; its value is never read,
// hence the attribute.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
}  // namespace
#else
// Every form of the global operators is replaced, so that whatever allocates (the nothrow and
// array forms too: std::stable_sort's buffer, for one) frees through the matching function.
namespace {

void* allocate(std::size_t size) noexcept {
    noteAllocation(size);
    // malloc(0) may return null, which the throwing operators would take for a lack of memory, so
    // a request for 0 bytes asks for 1.
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) noexcept {
    noteAllocation(size);
    auto a = static_cast<std::size_t>(align);
    // aligned_alloc expects a multiple of the alignment, so the size is rounded up: 100 bytes at
    // alignment 64 become (100 + 63) / 64 * 64 = 128. The size noted above is the requested one.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

// The throwing forms turn a null from the helper into std::bad_alloc, as callers of plain new
// don't check for null; the nothrow forms below pass the null on.
void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = allocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = allocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
// Not inlined: GCC would take an inlined malloc/free pair for a new/free mismatch.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// Memory from aligned_alloc goes back through plain free, so the aligned forms need no release
// function of their own.
__attribute__((noinline)) void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::align_val_t,
                                               const std::nothrow_t&) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::align_val_t,
                                                 const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif

namespace {

namespace fs = std::filesystem;
using eng::Image;
using Bytes = std::vector<unsigned char>;

// Writes one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data, which is why `crcStart` is taken after the length is written.
// `type` must have at least four characters.
void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back((v >> shift) & 0xff);
    };
    be32(static_cast<uint32_t>(data.size()));
    size_t crcStart = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(static_cast<uint32_t>(crc32(0, png.data() + crcStart, png.size() - crcStart)));
}

// A PNG written by hand (8-bit RGBA, no filter), independent of the encoder under test.
// `declaredW/H` may claim another size than the pixels given.
Bytes handMadePng(int w, int h, const Bytes& rgba, int declaredW = 0, int declaredH = 0) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 0 stands for the real size. A declared size changes the header alone; the pixel rows still
    // follow `w` and `h`.
    uint32_t dw = declaredW ? declaredW : w, dh = declaredH ? declaredH : h;
    Bytes header = {static_cast<unsigned char>(dw >> 24),
                    static_cast<unsigned char>(dw >> 16),
                    static_cast<unsigned char>(dw >> 8),
                    static_cast<unsigned char>(dw),
                    static_cast<unsigned char>(dh >> 24),
                    static_cast<unsigned char>(dh >> 16),
                    static_cast<unsigned char>(dh >> 8),
                    static_cast<unsigned char>(dh),
                    8,
                    6,
                    0,
                    0,
                    0};
    appendChunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // Each row opens with its filter type, 0 for none, so a 2x2 picture gives 2 * (1 + 8) = 18
        // raw bytes.
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
    }
    // compressBound gives the worst case; compress then replaces `packedSize` with the length
    // actually used. Without the resize the chunk would carry unused bytes at its end.
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), raw.size());
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

// Top row: opaque red, half-transparent green; bottom row: a colour under zero alpha, blue.
const Bytes kPixels2x2 = {255, 0, 0, 255, 0, 255, 0, 128, 10, 20, 30, 0, 0, 0, 255, 255};

// Two 16x16 blocks (one 4:2:0 unit each) so that subsampling blurs nothing.
Bytes twoBlocks(unsigned char alpha) {
    Bytes rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            Bytes px = x < 16 ? Bytes{200, 40, 30, alpha} : Bytes{20, 60, 220, alpha};
            rgba.insert(rgba.end(), px.begin(), px.end());
        }
    }
    return rgba;
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pancake-image-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so the pattern has to be a
        // modifiable string. A new directory for each test keeps files of the same name apart.
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    Bytes readFile(const std::string& path) {
        return eng::FileUtils::instance().getData(path).value_or(Bytes{});
    }
    std::string dir;
};

// The third pixel, 10, 20, 30 under alpha 0, must come back unchanged: a decoder that multiplied
// colour by alpha would return zeros there, and one that read rows bottom up would return the
// lower row first.
TEST_F(ImageTest, DecodesPngRowsTopDownWithStraightAlpha) {
    Bytes png = handMadePng(2, 2, kPixels2x2);
    Image fromBytes;
    ASSERT_TRUE(fromBytes.initWithBytes(png.data(), png.size()));
    EXPECT_EQ(fromBytes.width(), 2);
    EXPECT_EQ(fromBytes.height(), 2);
    EXPECT_EQ(fromBytes.rgba(), kPixels2x2);

    std::string path = dir + "/hand.png";
    ASSERT_TRUE(eng::FileUtils::instance().writeData(path, png.data(), png.size()));
    Image fromFile;
    ASSERT_TRUE(fromFile.initWithFile(path));
    EXPECT_EQ(fromFile.rgba(), kPixels2x2);
}

TEST_F(ImageTest, SavedPngReadsBackExactly) {
    std::string path = dir + "/webPoster1.png";
    ASSERT_TRUE(Image::savePNG(path, 2, 2, kPixels2x2.data()));
    Image image;
    ASSERT_TRUE(image.initWithFile(path));
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.rgba(), kPixels2x2);
}

// The file first holds a 2x2 PNG, so a save that did not replace it would show in the width. The
// JPEG input has alpha 0 but alpha 255 is expected back, as the format stores none and the decoded
// picture is opaque.
TEST_F(ImageTest, SavedJpegKeepsColoursAndDropsAlpha) {
    std::string path = dir + "/RenderedImage.jpg";
    ASSERT_TRUE(Image::savePNG(path, 2, 2, kPixels2x2.data()));  // overwritten below
    ASSERT_TRUE(Image::saveJPEG(path, 32, 16, twoBlocks(0).data(), 95));
    Image image;
    ASSERT_TRUE(image.initWithFile(path));
    ASSERT_EQ(image.width(), 32);
    ASSERT_EQ(image.height(), 16);
    Bytes expected = twoBlocks(255);
    for (size_t i = 0; i < expected.size(); ++i) {
        // Four bytes a pixel, 32 pixels a row: byte 190 is pixel 47, in column 15, and is skipped.
        size_t x = (i / 4) % 32;
        if (x >= 14 && x <= 17) continue;  // the decoder blends colour across the seam
        ASSERT_NEAR(image.rgba()[i], expected[i], 6) << "byte " << i;
    }
}

TEST_F(ImageTest, DamagedOrUnknownDataFailsAndLeavesTheImageEmpty) {
    Bytes png = handMadePng(2, 2, kPixels2x2);
    std::string jpegPath = dir + "/a.jpg";
    ASSERT_TRUE(Image::saveJPEG(jpegPath, 32, 16, twoBlocks(255).data()));
    Bytes jpeg = readFile(jpegPath);
    Bytes badCrc = png;
    // IEND fills the last 12 bytes (length, type and checksum, with no data), so the 13th byte
    // from the end still belongs to IDAT.
    badCrc[png.size() - 13] ^= 0xff;  // last byte of the IDAT checksum

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4, 5}},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"png cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"png with a bad checksum", badCrc},
        {"jpeg start only", Bytes(jpeg.begin(), jpeg.begin() + 3)},
        {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"bmp", {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Image image;
        // A good picture is decoded first, so that the checks below show the failed call clearing
        // the old size and pixels, not just leaving a new object empty.
        ASSERT_TRUE(image.initWithBytes(png.data(), png.size()));
        EXPECT_FALSE(image.initWithBytes(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_EQ(image.width(), 0) << c.name;
        EXPECT_EQ(image.height(), 0) << c.name;
        EXPECT_TRUE(image.rgba().empty()) << c.name;
    }
    Image image;
    EXPECT_FALSE(image.initWithFile(dir + "/missing.png"));
}

TEST_F(ImageTest, OversizedPicturesAreRefusedBeforeTheirPixelsAreAllocated) {
    // Small files that claim 4096 x 4096 (64 MiB of pixels) against the 2048 network cap.
    std::string jpegPath = dir + "/b.jpg";
    ASSERT_TRUE(Image::saveJPEG(jpegPath, 32, 16, twoBlocks(255).data()));
    Bytes bigJpeg = readFile(jpegPath);
    for (size_t i = 0; i + 8 < bigJpeg.size(); ++i) {
        // After the marker come two length bytes and one precision byte, so height starts at
        // offset 5 and width at offset 7; 10 00 is 4096. The loop bound keeps offset 8 inside the
        // buffer.
        if (bigJpeg[i] == 0xff && bigJpeg[i + 1] == 0xc0) {  // frame header: height, width
            bigJpeg[i + 5] = 0x10, bigJpeg[i + 6] = 0x00, bigJpeg[i + 7] = 0x10,
                        bigJpeg[i + 8] = 0x00;
            break;
        }
    }
    struct Case {
        const char* name;
        Bytes bytes;
        eng::ImageLimits limits;
    };
    Bytes small = handMadePng(2, 2, kPixels2x2);
    // Limits are given as width, height and file bytes. 600 x 3000 against 8192 x 2048 would pass
    // if the sides were swapped (600 under 2048, 3000 under 8192), so a mix-up shows. The last
    // case allows one byte less than the file has.
    const Case cases[] = {
        {"png 4096 square", handMadePng(2, 2, kPixels2x2, 4096, 4096), Image::networkLimits()},
        {"png 9000 wide", handMadePng(2, 2, kPixels2x2, 9000, 1), {}},
        {"png 600 x 9000 tall", handMadePng(2, 2, kPixels2x2, 600, 9000), {}},
        // Unequal caps show which side is checked against which limit.
        {"png tall and narrow over a lower height cap",
         handMadePng(2, 2, kPixels2x2, 600, 3000),
         {8192, 2048, 64u << 20}},
        {"png wide and short over a lower width cap",
         handMadePng(2, 2, kPixels2x2, 3000, 600),
         {2048, 8192, 64u << 20}},
        {"jpeg 4096 square", bigJpeg, Image::networkLimits()},
        {"more bytes than allowed", small, {8192, 8192, small.size() - 1}},
    };
    for (const auto& c : cases) {
        Image image;
        largestAllocation = 0;
        tracking = true;
        bool decoded = image.initWithBytes(c.bytes.data(), c.bytes.size(), c.limits);
        // Recording stops before the checks, because building their messages may allocate too.
        tracking = false;
        EXPECT_FALSE(decoded) << c.name;
        // 1 MiB leaves room for the decoder's working memory, while 4096 x 4096 pixels of four
        // bytes would need 67,108,864 bytes.
        EXPECT_LT(largestAllocation.load(), size_t(1) << 20) << c.name;
    }
    Image image;  // the same small picture within the caps decodes
    EXPECT_TRUE(image.initWithBytes(small.data(), small.size(), Image::networkLimits()));

    // A picture exactly at its caps decodes; one row or one column more is refused.
    Bytes pixels2x3(2 * 3 * 4, 200);
    Bytes pixels2x4(2 * 4 * 4, 200);
    Bytes pixels3x3(3 * 3 * 4, 200);
    const eng::ImageLimits twoByThree{2, 3, 64u << 20};
    Bytes atCaps = handMadePng(2, 3, pixels2x3);
    Bytes tooTall = handMadePng(2, 4, pixels2x4);
    Bytes tooWide = handMadePng(3, 3, pixels3x3);
    EXPECT_TRUE(image.initWithBytes(atCaps.data(), atCaps.size(), twoByThree));
    EXPECT_EQ(image.height(), 3);
    EXPECT_FALSE(image.initWithBytes(tooTall.data(), tooTall.size(), twoByThree));
    EXPECT_FALSE(image.initWithBytes(tooWide.data(), tooWide.size(), twoByThree));
}

}  // namespace
