#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Image.h"

namespace {

namespace fs = std::filesystem;
using eng::Image;
using eng::Texture;
using eng::TextureCache;

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pancake-textures-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        eng::FileUtils::instance().setResourceDir(dir);
        // Textures are cached by name, so one left over from an earlier test would hide the files
        // written below.
        cache.removeAll();
        const unsigned char pixel[] = {200, 100, 50, 128};
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            ASSERT_TRUE(Image::savePNG(dir + "/" + name, 1, 1, pixel));
        }
    }
    void TearDown() override {
        cache.removeAll();
        cache.setUnusedBudget(TextureCache::kDefaultUnusedBudget);
        // The hook a test installs captures that test's local vector, so it must not stay set for
        // later tests.
        Texture::setReleaseHook(nullptr);
        eng::FileUtils::instance().setResourceDir("");
        fs::remove_all(dir);
    }
    TextureCache& cache = TextureCache::instance();
    std::string dir;
};

TEST_F(TextureCacheTest, LoadsOnceByNameWithPremultipliedPixels) {
    auto first = cache.addImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage("a.png"), first);
    EXPECT_EQ(cache.find("a.png"), first);
    EXPECT_EQ(first->key(), "a.png");
    EXPECT_EQ(first->getContentSize(), eng::Size(1, 1));
    // Each colour is multiplied by alpha 128/255: 200 gives 100.4, 100 gives 50.2 and 50 gives
    // 25.1, kept as 100, 50 and 25. Alpha itself stays 128.
    EXPECT_EQ(first->pixels(), (std::vector<unsigned char>{100, 50, 25, 128}));
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNull) {
    // The PNG signature is intact but no valid header follows, so the failure shows at once and
    // not on the worker.
    std::ofstream(dir + "/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    // A failed load leaves no entry behind; a remembered failure would hide the file saved next.
    EXPECT_EQ(cache.count(), 0u);
    // A file that appears later (a saved poster) is then found.
    const unsigned char pixel[] = {1, 2, 3, 255};
    ASSERT_TRUE(Image::savePNG(dir + "/missing.png", 1, 1, pixel));
    EXPECT_NE(cache.addImage("missing.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsHeldTexturesAndTheLatestSmallPicturesWithinBudget) {
    // Room for six 1x1 pictures; a picture over a sixth of the budget is never kept unused.
    cache.setUnusedBudget(24);
    const unsigned char pixels[8] = {1, 2, 3, 255, 1, 2, 3, 255};
    ASSERT_TRUE(Image::savePNG(dir + "/wide.png", 2, 1, pixels));
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(Image::savePNG(dir + "/p" + std::to_string(i) + ".png", 1, 1, pixels));
    }
    auto heldBySprite = cache.addImage("a.png");
    // The returned pointers are dropped, so only the cache holds these. Seven of them need 28
    // bytes, 4 more than the budget, which costs p0 its place.
    for (int i = 0; i < 7; ++i) cache.addImage("p" + std::to_string(i) + ".png");  // p0 oldest
    cache.addImage("wide.png");
    cache.addTexture("poster", Texture::createEmpty(1, 1));  // no file to read it again from

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.find("a.png"), heldBySprite);
    EXPECT_EQ(cache.find("p0.png"), nullptr) << "the oldest goes when the budget is full";
    for (int i = 1; i < 7; ++i) EXPECT_NE(cache.find("p" + std::to_string(i) + ".png"), nullptr);
    EXPECT_EQ(cache.find("wide.png"), nullptr);
    EXPECT_EQ(cache.find("poster"), nullptr);

    long loads = cache.fileLoads();
    cache.addImage("p6.png");
    EXPECT_EQ(cache.fileLoads(), loads) << "a kept picture is not read again";
    cache.addImage("p0.png");
    EXPECT_EQ(cache.fileLoads(), loads + 1);

    cache.setUnusedBudget(0);
    // The last outside holder has to let go before the trim; a.png was kept so far because it was
    // in use.
    heldBySprite.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 0u);
}

// The title's pictures stay through a round; the decoration's go when the photo screen's fade
// has ended, unless the new screen shows them too.
TEST_F(TextureCacheTest, KeptPicturesOutliveEveryClearAndMarkedOnesGoOnceUnused) {
    cache.setUnusedBudget(0);  // nothing is kept unused on its own
    auto title = cache.addImage("a.png");
    cache.addTexture("poster", Texture::createEmpty(1, 1));  // not a resource: never kept
    auto poster = cache.find("poster");
    cache.keepPicturesInUse();
    auto sharedWithNext = cache.addImage("b.png");
    auto leaving = cache.addImage("c.png");
    cache.addTexture("drawnLater", Texture::createEmpty(1, 1));
    title.reset();
    poster.reset();
    cache.removeUnusedTextures();
    EXPECT_NE(cache.find("a.png"), nullptr) << "kept";
    EXPECT_EQ(cache.find("poster"), nullptr);
    EXPECT_EQ(cache.find("drawnLater"), nullptr);
    long loads = cache.fileLoads();
    title = cache.addImage("a.png");
    EXPECT_EQ(cache.fileLoads(), loads) << "a kept picture is not read again";
    title.reset();

    // Leaving a scene whose successor keeps the cache: what it used goes after the change.
    cache.addTexture("unused", Texture::createEmpty(1, 1));
    cache.dropPicturesInUseLater();
    leaving.reset();
    cache.dropMarkedUnused();
    EXPECT_EQ(cache.find("c.png"), nullptr);
    EXPECT_NE(cache.find("b.png"), nullptr) << "still shown";
    EXPECT_NE(cache.find("unused"), nullptr) << "not the leaving scene's: untouched";
    EXPECT_NE(cache.find("a.png"), nullptr) << "kept wins";
    // The mark went with that change: a later one leaves it alone.
    sharedWithNext.reset();
    cache.dropMarkedUnused();
    EXPECT_NE(cache.find("b.png"), nullptr);
}

// A screen keeps what it asked for while the screen it replaces still holds its own pictures:
// those of the outgoing screen are not kept, one both show is.
TEST_F(TextureCacheTest, KeepingWhatAScreenAskedForLeavesTheOutgoingScreensPictures) {
    cache.setUnusedBudget(0);
    auto outgoing = cache.addImage("a.png");
    auto shared = cache.addImage("b.png");
    uint64_t mark = cache.askMark();
    auto own = cache.addImage("c.png");
    auto sharedAgain = cache.addImage("b.png");
    cache.keepPicturesAskedForSince(mark);
    outgoing.reset();
    shared.reset();
    own.reset();
    sharedAgain.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.find("a.png"), nullptr);
    EXPECT_NE(cache.find("b.png"), nullptr);
    EXPECT_NE(cache.find("c.png"), nullptr);
    long again = cache.repeatedFileLoads();
    cache.addImage("b.png");
    cache.addImage("c.png");
    EXPECT_EQ(cache.repeatedFileLoads(), again) << "kept pictures are not read again";
}

TEST_F(TextureCacheTest, PicturesDecodeOffTheCallerWithTheirSizeKnownAtOnce) {
    std::vector<unsigned char> rgba;
    // With alpha 255 premultiplying changes nothing, so the decoded pixels can be compared
    // directly with this buffer.
    for (int i = 0; i < 64 * 32; ++i) rgba.insert(rgba.end(), {10, 20, 30, 255});
    ASSERT_TRUE(Image::savePNG(dir + "/wide.png", 64, 32, rgba.data()));
    auto texture = cache.addImage("wide.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), eng::Size(64, 32));
    EXPECT_TRUE(texture->isFromFile());
    EXPECT_EQ(texture->pixels(), rgba);  // waits for the worker
    EXPECT_TRUE(texture->decodeFinished());
}

// Pictures reach GL in the order they were asked for when the renderer waits for them, also
// those a worker is still decoding: their places in the atlas pages (and so the rounding of
// every pixel drawn from them) must not depend on how fast the workers were.
TEST_F(TextureCacheTest, WaitingForDecodesTakesEveryAwaitedPictureInRequestOrder) {
    std::vector<unsigned char> noise(1024 * 1024 * 4);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    ASSERT_TRUE(Image::savePNG(dir + "/slow.png", 1024, 1024, noise.data()));
    for (const char* name : {"early.png", "late.png"})
        ASSERT_TRUE(Image::savePNG(dir + "/" + name, 8, 8, noise.data()));
    auto slow = cache.addImage("slow.png");  // still decoding while the small ones are done
    auto a = cache.addImage("a.png");
    auto b = cache.addImage("b.png");
    auto taken = cache.takeDecoded(64u << 20, {.waitForDecodes = true});
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], slow);
    EXPECT_EQ(taken[1], a);
    EXPECT_EQ(taken[2], b);
    EXPECT_TRUE(cache.takeDecoded(64u << 20, {.waitForDecodes = true}).empty());

    // A take ahead of need leaves the pictures asked for after its mark, in their turn.
    auto early = cache.addImage("early.png");
    uint64_t mark = cache.askMark();
    auto late = cache.addImage("late.png");
    EXPECT_TRUE(early && late);
    EXPECT_EQ(cache.takeDecoded(64u << 20, {.waitForDecodes = true, .askedBy = 0}).size(), 0u);
    taken = cache.takeDecoded(64u << 20, {.waitForDecodes = true, .askedBy = mark});
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], early);
    taken = cache.takeDecoded(64u << 20, {.waitForDecodes = true});
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], late);

    // A picture larger than the take's bytes waits for the smaller ones asked after it (in their
    // order), then comes alone.
    cache.removeAll();
    auto large = cache.addImage("slow.png");
    auto small1 = cache.addImage("early.png");
    auto small2 = cache.addImage("late.png");
    constexpr size_t kSmall = 8 * 8 * 4;
    taken = cache.takeDecoded(2 * kSmall, {.waitForDecodes = true});
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], small1);
    EXPECT_EQ(taken[1], small2);
    taken = cache.takeDecoded(2 * kSmall, {.waitForDecodes = true});
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], large);
}

// The header is read at once, the rest on a worker: a file cut after its header still gives a
// texture of its size, transparent, rather than garbage.
TEST_F(TextureCacheTest, APictureDamagedAfterItsHeaderShowsTransparent) {
    std::vector<unsigned char> rgba(16 * 16 * 4, 200);
    ASSERT_TRUE(Image::savePNG(dir + "/cut.png", 16, 16, rgba.data()));
    // The signature takes 8 bytes and the header chunk 25, so 60 bytes keep the size readable and
    // cut off what follows.
    fs::resize_file(dir + "/cut.png", 60);
    auto texture = cache.addImage("cut.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels(), std::vector<unsigned char>(16 * 16 * 4, 0));
}

// After an upload a file's picture keeps no CPU copy; asking for its pixels reads the file again.
TEST_F(TextureCacheTest, UploadedFilePicturesDropTheirPixelsAndReadThemAgain) {
    auto file = cache.addImage("a.png");
    auto made = Texture::createEmpty(1, 1);
    // Waits for the decode, so that uploaded() has a CPU copy to drop.
    ASSERT_FALSE(file->pixels().empty());
    file->uploaded();
    made->uploaded();
    EXPECT_EQ(file->cpuBytes(), 0u);
    EXPECT_EQ(made->cpuBytes(), 4u) << "a picture made in memory has nothing to reload from";
    EXPECT_EQ(file->pixels(), (std::vector<unsigned char>{100, 50, 25, 128}));
}

TEST_F(TextureCacheTest, DestroyingAnUploadedTextureReleasesItsGlName) {
    std::vector<unsigned> released;
    Texture::setReleaseHook([&](unsigned name, bool) { released.push_back(name); });
    auto uploaded = Texture::createEmpty(2, 2);
    auto neverUploaded = Texture::createEmpty(2, 2);
    EXPECT_EQ(uploaded->pixels(), std::vector<unsigned char>(16, 0));
    uploaded->setGlName(7);
    uploaded.reset();
    neverUploaded.reset();
    EXPECT_EQ(released, std::vector<unsigned>{7});
}

}  // namespace
