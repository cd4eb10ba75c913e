/*
 * Checks how files are looked up, written and reported, against real directories in a scratch
 * folder made anew for each test. The fixture points the shared FileUtils instance at a resource
 * and a writable directory there, and afterwards resets both before deleting the folder. Lookups
 * try the resources first and then the writable directory, while absolute paths stand as given.
 * Writes are checked by reading the bytes back and through the events sent to the Observer sink.
 */
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Observer.h"

namespace {

namespace fs = std::filesystem;
using eng::FileUtils;

// mkdtemp replaces the six X's in place with a unique suffix and creates the directory, so the
// pattern must be a mutable string.
std::string makeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "pancake-files-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// caller reads it. Binary mode keeps line ends as given.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = makeScratchDir();
        resources = root + "/resources";
        writable = root + "/data/nested";
        // Only the resource directory is made here; the writable one, two levels below `root`, is
        // left for setWritableDir to create.
        fs::create_directories(resources);
        files.setResourceDir(resources);
        files.setWritableDir(writable);
    }
    void TearDown() override {
        // The sink goes first, since the ones the tests set capture locals that no longer exist by
        // now. The instance outlives the test, so its directories are reset too.
        eng::Observer::setSink(nullptr);
        files.setResourceDir("");
        files.setWritableDir("");
        fs::remove_all(root);
    }
    FileUtils& files = FileUtils::instance();
    std::string root, resources, writable;
};

TEST_F(FileUtilsTest, WritableDirIsCreatedAndEndsWithSlash) {
    EXPECT_TRUE(fs::is_directory(writable));
    EXPECT_EQ(files.getWritablePath(), writable + "/");
}

TEST_F(FileUtilsTest, FullPathPrefersResourcesThenWritable) {
    writeText(resources + "/both.png", "r");
    writeText(writable + "/both.png", "w");
    writeText(writable + "/saved.png", "w");
    struct Case {
        std::string name, expected;
    };
    // In order: the resource wins over a writable file of the same name, the writable one is found
    // when it stands alone, a name found nowhere gives its resource path, and an absolute path
    // comes back unchanged.
    const Case cases[] = {
        {"both.png", resources + "/both.png"},
        {"saved.png", writable + "/saved.png"},
        {"nowhere.png", resources + "/nowhere.png"},
        {"/etc/hostname", "/etc/hostname"},
    };
    for (const auto& c : cases) EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
    EXPECT_TRUE(files.isFileExist("both.png"));
    EXPECT_FALSE(files.isFileExist("saved.png"));  // only in the writable directory
    EXPECT_TRUE(files.isFileExist(writable + "/saved.png"));
}

TEST_F(FileUtilsTest, RelativeWritableDirIsMadeAbsoluteAndItsFilesAreFoundThere) {
    // The folder as the command line gives it, relative to where the game was started.
    struct CurrentDir {
        fs::path saved = fs::current_path();
        // The destructor puts the current directory back even when an ASSERT leaves the test
        // early, and does so before TearDown deletes the folder it may stand in.
        ~CurrentDir() { fs::current_path(saved); }
    } restore;
    fs::current_path(root);
    files.setWritableDir("data");
    EXPECT_EQ(files.getWritablePath(), root + "/data/");
    fs::current_path(resources);  // later moves of the current directory change nothing

    const std::string saved = files.getWritablePath() + "RenderedImage.jpg";
    ASSERT_TRUE(files.writeData(saved, "jpg", 3));
    EXPECT_EQ(files.fullPathForFilename(saved), saved);
    EXPECT_EQ(files.getString(saved), "jpg");
    // A resource of the same relative name is never taken for the writable file.
    fs::create_directories(resources + "/data");
    writeText(resources + "/data/RenderedImage.jpg", "old");
    EXPECT_EQ(files.getString(saved), "jpg");
}

TEST_F(FileUtilsTest, WriteDataIsByteExactOverwritesAndReportsTheFile) {
    std::vector<std::pair<std::string, int>> reported;
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& fields) {
        // Other events are ignored; a "file" event carries the name first and the byte count
        // second.
        if (ev != "file") return;
        reported.emplace_back(std::get<std::string>(fields.at(0).second),
                              std::get<int>(fields.at(1).second));
    });
    const std::string path = files.getWritablePath() + "moregame.json";
    writeText(path, std::string(100, 'x'));  // a longer old file must not leave a tail
    // The explicit length of 10 keeps the NUL inside the body: without it the string would end
    // after the five characters before it.
    const std::string body("{\"a\":\0\r\n\xff}", 10);

    ASSERT_TRUE(files.writeData(path, body.data(), body.size()));
    EXPECT_EQ(files.getString(path), body);
    auto bytes = files.getData("moregame.json");  // found through the writable directory
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), body);
    // One entry only: writeText bypasses FileUtils and the reads report no "file" event. The name
    // is given without the writable directory.
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, int>>{{"moregame.json", 10}}));
}

TEST_F(FileUtilsTest, FailuresAreReportedNotThrown) {
    bool reported = false;
    eng::Observer::setSink(
        [&](const std::string&, const eng::ObservedFields&) { reported = true; });
    // Missing parent directories make the write fail.
    EXPECT_FALSE(files.writeData(root + "/no/such/dir/file.bin", "x", 1));
    // The bytes are written, but the final rename cannot replace a folder that holds a file.
    fs::create_directories(writable + "/moregame.json");
    writeText(writable + "/moregame.json/kept", "k");
    EXPECT_FALSE(files.writeData("moregame.json", "{}", 2));
    // Covers both failed writes above, so a "file" event stands for a write that succeeded.
    EXPECT_FALSE(reported);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(writable)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"moregame.json"}) << "a temporary file was left";
    EXPECT_TRUE(fs::is_directory(writable + "/moregame.json"));
    EXPECT_FALSE(files.getData("missing.json").has_value());
    // getString gives the same empty text for a missing file as for an empty one; getData tells
    // them apart by having no value.
    EXPECT_EQ(files.getString("missing.json"), "");
}

}  // namespace
