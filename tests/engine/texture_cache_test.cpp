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
        cache.removeAll();
        const unsigned char pixel[] = {200, 100, 50, 128};
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            ASSERT_TRUE(Image::savePNG(dir + "/" + name, 1, 1, pixel));
        }
    }
    void TearDown() override {
        cache.removeAll();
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
    EXPECT_EQ(first->pixels(), (std::vector<unsigned char>{100, 50, 25, 128}));
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNull) {
    std::ofstream(dir + "/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.count(), 0u);
    // A file that appears later (a saved poster) is then found.
    const unsigned char pixel[] = {1, 2, 3, 255};
    ASSERT_TRUE(Image::savePNG(dir + "/missing.png", 1, 1, pixel));
    EXPECT_NE(cache.addImage("missing.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    auto heldBySprite = cache.addImage("a.png");
    cache.addImage("b.png");
    cache.addTexture("poster", Texture::createEmpty(4, 2));
    auto heldCopy = cache.addImage("c.png");
    ASSERT_EQ(cache.count(), 4u);

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.find("a.png"), heldBySprite);
    EXPECT_EQ(cache.find("c.png"), heldCopy);
    EXPECT_EQ(cache.find("b.png"), nullptr);
    EXPECT_EQ(cache.find("poster"), nullptr);

    heldBySprite.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureCacheTest, DestroyingAnUploadedTextureReleasesItsGlName) {
    std::vector<unsigned> released;
    Texture::setReleaseHook([&](unsigned name) { released.push_back(name); });
    auto uploaded = Texture::createEmpty(2, 2);
    auto neverUploaded = Texture::createEmpty(2, 2);
    EXPECT_EQ(uploaded->pixels(), std::vector<unsigned char>(16, 0));
    uploaded->glName = 7;
    uploaded.reset();
    neverUploaded.reset();
    EXPECT_EQ(released, std::vector<unsigned>{7});
}

}  // namespace
