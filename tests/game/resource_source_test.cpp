// The game's resources read through a resource source, as a phone reads them out of its package:
// a folder stands in for the package, and the resource folder the game is given does not exist.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/FileUtils.h"
#include "engine/ResourceSource.h"
#include "support/Harness.h"

namespace {

// Serves names relative to a folder and keeps each name asked for, as the asset manager would
// see them.
class FolderPackage : public eng::ResourceSource {
  public:
    explicit FolderPackage(std::string root) : root_(std::move(root)) {}

    bool exists(const std::string& name) const override {
        check(name);
        std::error_code ec;
        return std::filesystem::is_regular_file(root_ + "/" + name, ec);
    }
    std::optional<std::vector<unsigned char>> read(const std::string& name) const override {
        check(name);
        std::ifstream in(root_ + "/" + name, std::ios::binary);
        if (!in) return std::nullopt;
        read_.insert(name);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    // Any name read that ends with the suffix, in any case.
    bool readAny(std::string suffix) const {
        auto lower = [](std::string t) {
            for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
            return t;
        };
        suffix = lower(suffix);
        for (const auto& n : read_) {
            std::string l = lower(n);
            if (l.size() > suffix.size() && l.ends_with(suffix)) return true;
        }
        return false;
    }
    mutable std::set<std::string> asked;

  private:
    void check(const std::string& name) const {
        asked.insert(name);
        EXPECT_FALSE(name.empty() || name[0] == '/') << "not a package name: " << name;
    }
    std::string root_;
    mutable std::set<std::string> read_;
};

class ResourceSourceTest : public ::testing::Test {
  protected:
    void TearDown() override { eng::FileUtils::instance().setResourceSource(nullptr); }
};

TEST_F(ResourceSourceTest, TheTitleAndTheLevelsLoadEveryKindOfResourceFromThePackage) {
    GameOptions o;
    o.resourceDir = "/nonexistent/pancake-resources";
    Harness h(o);
    auto package = std::make_shared<FolderPackage>(PANCAKE_RESOURCES);
    eng::FileUtils::instance().setResourceSource(package);
    h.start(14.2);
    ASSERT_TRUE(h->tap("playButton"));
    h->advance(2);
    EXPECT_EQ(h->sceneName(), "Pancake_Level1");
    h.enter("onPancake_Level2");  // its timer has a font of its own
    EXPECT_EQ(h->sceneName(), "Pancake_Level2");

    for (const char* kind : {".png", ".plist", ".ttf", ".json", ".atlas"})
        EXPECT_TRUE(package->readAny(kind)) << "nothing of kind " << kind << " was read";
    bool musicAsked = package->asked.count("background4_pancake.mp3") > 0;
    EXPECT_TRUE(musicAsked);
    for (const auto& e : h->trace().eventsOf("log"))
        EXPECT_EQ(e.field("text").find("cannot"), std::string::npos) << e.field("text");
}

TEST_F(ResourceSourceTest, FilesTheGameWroteAreStillFoundBesideThePackage) {
    Harness h;
    auto package = std::make_shared<FolderPackage>(PANCAKE_RESOURCES);
    auto& files = eng::FileUtils::instance();
    files.setResourceSource(package);
    const char bytes[] = "poster";
    ASSERT_TRUE(files.writeData("webPoster1.png", bytes, sizeof bytes));
    EXPECT_EQ(files.fullPathForFilename("webPoster1.png"),
              files.getWritablePath() + "webPoster1.png");
    auto back = files.getData("webPoster1.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), sizeof bytes);
    EXPECT_TRUE(files.isFileExist("Arial_Rounded_MT_Bold.ttf"));
    EXPECT_FALSE(files.isFileExist("no-such-picture.png"));
    EXPECT_FALSE(files.getData("no-such-picture.png"));
}

}  // namespace
