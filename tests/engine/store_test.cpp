#include "engine/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Observer.h"

namespace {

namespace fs = std::filesystem;
using eng::Store;

std::string makeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "pancake-store-XXXXXX").string();
    return mkdtemp(pattern.data());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = makeScratchDir();
        store.open(dir);
    }
    void TearDown() override {
        eng::Observer::setSink(nullptr);
        store.setWriteFaultForTesting(Store::NoFault);
        store.open("");  // leave the shared store empty, in memory only
        fs::remove_all(dir);
    }
    void plantSettings(const std::string& content) {
        std::ofstream(dir + "/settings.json", std::ios::binary) << content;
    }

    Store& store = Store::instance();
    std::string dir;
};

TEST_F(StoreTest, MissingKeysReadAsDefaults) {
    EXPECT_FALSE(store.getBool("isSound"));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 0);
    EXPECT_EQ(store.getString("webPosterGameLink1"), "");
    EXPECT_TRUE(store.getBool("isSound", true));
    EXPECT_EQ(store.getInt("lastPosterWas", 7), 7);
    EXPECT_FALSE(store.has("isSound"));
}

TEST_F(StoreTest, ValuesKeepTheirTypeAcrossAReopen) {
    store.setBool("isSound", true);
    store.setInt("getPosterTurnIndex", -42);
    store.setString("webPosterGameLink1", "https://example.test/a?b=\"c\"\n\xc3\xa9");
    store.setBool("isFirstTime", false);

    store.open(dir);
    EXPECT_TRUE(store.getBool("isSound"));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), -42);
    EXPECT_EQ(store.getString("webPosterGameLink1"), "https://example.test/a?b=\"c\"\n\xc3\xa9");
    EXPECT_TRUE(store.has("isFirstTime"));
    EXPECT_FALSE(store.getBool("isFirstTime", true));
    // Read with another type, a key gives the default rather than a converted value.
    EXPECT_EQ(store.getInt("isSound", 5), 5);
    EXPECT_FALSE(store.getBool("getPosterTurnIndex"));
    EXPECT_EQ(store.getString("getPosterTurnIndex", "none"), "none");
}

TEST_F(StoreTest, AWriteCutOffByACrashKeepsTheOldValue) {
    for (int stage : {Store::CrashMidWrite, Store::CrashBeforeRename}) {
        SCOPED_TRACE(stage);
        store.setInt("getPosterTurnIndex", 1);
        store.setWriteFaultForTesting(stage);
        store.setInt("getPosterTurnIndex", 2);
        store.setBool("isWebPosterLoadedInCache1", true);

        store.open(dir);  // the restart after the crash
        EXPECT_EQ(store.getInt("getPosterTurnIndex"), 1);
        EXPECT_FALSE(store.has("isWebPosterLoadedInCache1"));
        EXPECT_FALSE(fs::exists(dir + "/settings.json.tmp"));
        // Writing works again after the restart.
        store.setInt("getPosterTurnIndex", 3);
        store.open(dir);
        EXPECT_EQ(store.getInt("getPosterTurnIndex"), 3);
    }
}

TEST_F(StoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {
        std::string("\x00\xff\xfe garbage \x01", 13),
        "{\"isSound\": true, \"getPosterTurnIndex\": 3",  // cut off mid-document
        "[true, 3]",
        "\"isSound\"",
        "",
    };
    int n = 0;
    for (const auto& content : damaged) {
        SCOPED_TRACE(testing::PrintToString(content));
        plantSettings(content);
        store.open(dir);
        ++n;
        EXPECT_FALSE(store.has("isSound"));
        EXPECT_EQ(store.getInt("getPosterTurnIndex", -1), -1);
        const std::string aside = dir + "/settings.json.damaged-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), content);
        EXPECT_FALSE(fs::exists(dir + "/settings.json"));

        store.setBool("isSound", true);  // a fresh document replaces it
        store.open(dir);
        EXPECT_TRUE(store.getBool("isSound"));
        fs::remove(dir + "/settings.json");
    }
}

TEST_F(StoreTest, MembersOfForeignTypesReadAsMissing) {
    plantSettings(R"({"isSound": true, "ratio": 0.5, "big": 12345678901, "list": [1], "n": null})");
    store.open(dir);
    EXPECT_TRUE(store.getBool("isSound"));
    for (const char* key : {"ratio", "big", "list", "n"}) {
        EXPECT_FALSE(store.has(key)) << key;
        EXPECT_EQ(store.getInt(key, -1), -1) << key;
    }
    EXPECT_FALSE(fs::exists(dir + "/settings.json.damaged-1"));
}

TEST_F(StoreTest, EverySetIsReportedWithItsType) {
    std::vector<std::string> seen;
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& fields) {
        ASSERT_EQ(ev, "store");
        ASSERT_EQ(fields.size(), 3u);
        std::string line = std::get<std::string>(fields[0].second) + " " +
                           std::get<std::string>(fields[1].second) + " ";
        line +=
            std::visit([](const auto& v) { return testing::PrintToString(v); }, fields[2].second);
        seen.push_back(line);
    });
    store.setBool("isSound", false);
    store.setInt("lastPosterWas", 5);
    store.setString("webPosterGameLink2", "market://details?id=x");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"isSound bool false", "lastPosterWas int 5",
                                        "webPosterGameLink2 string \"market://details?id=x\""}));
}

}  // namespace
