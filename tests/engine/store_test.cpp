/*
 * Exercises the Store, which keeps typed settings by key in settings.json inside a given
 * directory. Each test works in a scratch directory of its own, and opening that directory again
 * plays the part of a restart: what is read afterwards comes from the disk, not from memory.
 * Between such openings the tests damage the file, cut a write short or remove the directory, then
 * check the values, the durability results, the write count and the Observer reports. The Store is
 * a single shared instance, so the fixture clears its sink, its write fault and its contents after
 * each test.
 */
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

// mkdtemp fills in the X's with a unique ending and creates the directory, so no test sees the
// files of another.
std::string makeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "pancake-store-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// Reads the bytes unchanged. A file that cannot be opened also gives an empty string, so callers
// that expect empty content must check for existence separately.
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
        // Sinks set by the tests refer to local variables that are already gone here, so the sink
        // is removed before the store is used again.
        eng::Observer::setSink(nullptr);
        store.setWriteFaultForTesting(Store::NoFault);
        store.open("");  // leave the shared store empty, in memory only
        fs::remove_all(dir);
    }
    // Takes effect only at the next open(). The temporary stream closes at the end of the
    // statement, so the content is on disk when this returns.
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
    // Asking for a key with a default must not create the key.
    EXPECT_FALSE(store.has("isSound"));
}

TEST_F(StoreTest, ValuesKeepTheirTypeAcrossAReopen) {
    store.setBool("isSound", true);
    store.setInt("getPosterTurnIndex", -42);
    // The quotes and the line break need escaping in JSON, and the last two bytes are one UTF-8
    // character; all must come back unchanged.
    store.setString("webPosterGameLink1", "https://example.test/a?b=\"c\"\n\xc3\xa9");
    store.setBool("isFirstTime", false);

    store.open(dir);
    EXPECT_TRUE(store.getBool("isSound"));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), -42);
    EXPECT_EQ(store.getString("webPosterGameLink1"), "https://example.test/a?b=\"c\"\n\xc3\xa9");
    EXPECT_TRUE(store.has("isFirstTime"));
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(store.getBool("isFirstTime", true));
    // Read with another type, a key gives the default rather than a converted value.
    EXPECT_EQ(store.getInt("isSound", 5), 5);
    EXPECT_FALSE(store.getBool("getPosterTurnIndex"));
    EXPECT_EQ(store.getString("getPosterTurnIndex", "none"), "none");
}

TEST_F(StoreTest, AWriteCutOffByACrashKeepsTheOldValue) {
    // One fault strikes while the new content is being written, the other when it is written but
    // not yet renamed into place. In both cases settings.json must still hold the value 1.
    for (int stage : {Store::CrashMidWrite, Store::CrashBeforeRename}) {
        SCOPED_TRACE(stage);
        store.setInt("getPosterTurnIndex", 1);
        store.setWriteFaultForTesting(stage);
        store.setInt("getPosterTurnIndex", 2);
        // A second set under the same fault is lost as well, as nothing more reaches the disk
        // after a crash.
        store.setBool("isWebPosterLoadedInCache1", true);

        // The test does not reset the fault itself, so opening the store again has to be enough
        // for the later set of 3 to be written.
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
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end: three bytes, " garbage " with its two spaces and the final \x01 make 13. The
    // third and fourth entries are valid JSON, but their top level is not an object.
    const std::string damaged[] = {
        std::string("\x00\xff\xfe garbage \x01", 13),
        "{\"isSound\": true, \"getPosterTurnIndex\": 3",  // cut off mid-document
        "[true, 3]",
        "\"isSound\"",
        "",
        // Nested far past any settings file of ours: once this overflowed the stack at every
        // start, and the file stayed where it was.
        std::string(150000, '[') + std::string(150000, ']'),
        "{\"isSound\": true, \"x\": " + std::string(150000, '{'),
    };
    int n = 0;
    for (const auto& content : damaged) {
        SCOPED_TRACE(testing::PrintToString(content));
        plantSettings(content);
        store.open(dir);
        // The files set aside stay in the directory, so their numbers grow by one with each case:
        // the first content ends up in damaged-1, the second in damaged-2.
        ++n;
        EXPECT_FALSE(store.has("isSound"));
        EXPECT_EQ(store.getInt("getPosterTurnIndex", -1), -1);
        const std::string aside = dir + "/settings.json.damaged-" + std::to_string(n);
        // Checked before reading, since for the empty content a missing file would compare equal
        // too.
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
    // 12345678901 is a whole number but beyond 2147483647, the largest 32-bit int, so it reads as
    // missing instead of being cut down. Such members do not make the file damaged: isSound beside
    // them is still read.
    plantSettings(R"({"isSound": true, "ratio": 0.5, "big": 12345678901, "list": [1], "n": null})");
    store.open(dir);
    EXPECT_TRUE(store.getBool("isSound"));
    for (const char* key : {"ratio", "big", "list", "n"}) {
        EXPECT_FALSE(store.has(key)) << key;
        EXPECT_EQ(store.getInt(key, -1), -1) << key;
    }
    EXPECT_FALSE(fs::exists(dir + "/settings.json.damaged-1"));
}

TEST_F(StoreTest, EverySetIsReportedWithItsTypeAndWhetherItIsDurable) {
    std::vector<std::string> seen;
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& fields) {
        if (ev != "store") return;
        // Reports have the fields key, type, value and durable in that order. ASSERT_EQ returns
        // from the enclosing function without a value, which works here because the lambda returns
        // nothing.
        ASSERT_EQ(fields.size(), 4u);
        std::string line;
        for (const auto& [name, value] : fields)
            line += name + "=" +
                    std::visit([](const auto& v) { return testing::PrintToString(v); }, value) +
                    " ";
        seen.push_back(line);
    });
    store.setBool("isSound", false);
    store.setInt("lastPosterWas", 5);
    store.setString("webPosterGameLink2", "market://details?id=x");
    fs::remove_all(dir);  // the disk is gone from under us
    // The value still changes in memory and is still reported, but with durable=false because
    // there is no directory to write into.
    store.setBool("isSound", true);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "key=\"isSound\" type=\"bool\" value=false durable=true ",
                        "key=\"lastPosterWas\" type=\"int\" value=5 durable=true ",
                        "key=\"webPosterGameLink2\" type=\"string\" "
                        "value=\"market://details?id=x\" durable=true ",
                        "key=\"isSound\" type=\"bool\" value=true durable=false ",
                    }));
}

TEST_F(StoreTest, AFailedWriteIsReportedOnceAndRetriedWithTheNextChange) {
    std::vector<std::string> logs;
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& fields) {
        if (ev == "log") logs.push_back(std::get<std::string>(fields[0].second));
    });
    ASSERT_TRUE(store.setBool("isSound", true));
    fs::remove_all(dir);
    EXPECT_FALSE(store.setInt("getPosterTurnIndex", 2));
    EXPECT_FALSE(store.setBool("isWebPosterLoadedInCache2", true));
    // Unchanged, but never written: still not durable.
    EXPECT_FALSE(store.setInt("getPosterTurnIndex", 2));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 2);  // read back for the rest of the run
    // Three sets failed in a row, but only the first failure of the run is logged.
    EXPECT_EQ(logs.size(), 1u) << testing::PrintToString(logs);

    fs::create_directories(dir);  // space again: the next change writes everything kept
    // Only isSound changes here, yet the whole document is written, so the two values that failed
    // earlier reach the disk with it.
    EXPECT_TRUE(store.setBool("isSound", false));
    store.open(dir);
    EXPECT_FALSE(store.getBool("isSound", true));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 2);
    EXPECT_TRUE(store.getBool("isWebPosterLoadedInCache2"));

    fs::remove_all(dir);  // a new run of failures is reported again
    EXPECT_FALSE(store.setBool("isSound", true));
    // One more than before: failures after the successful write count as a new run.
    EXPECT_EQ(logs.size(), 2u);
}

// The first run's defaults: read back at once, on disk without the caller waiting, and before
// any later set (which is counted after them).
TEST_F(StoreTest, ABackgroundBatchIsReadAtOnceAndWrittenBeforeTheNextSet) {
    // Field 3 of a store event is its durable flag.
    std::vector<bool> durable;
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& fields) {
        if (ev == "store") durable.push_back(std::get<bool>(fields[3].second));
    });
    std::vector<Store::Entry> start = {{"isFirstTime", true}, {"getPosterTurnIndex", 1}};
    store.setAllInBackground(start);
    EXPECT_TRUE(store.getBool("isFirstTime"));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 1);
    // This set has to let the batch reach the disk first. The count of 2 below is one write for
    // the batch and one for this set.
    EXPECT_TRUE(store.setBool("isSound", true));
    EXPECT_EQ(store.writeCount(), 2);
    store.setAllInBackground(start);  // unchanged: no write, and nothing in doubt
    EXPECT_EQ(store.writeCount(), 2);
    // The first two entries are the batch, reported before its write is known to have succeeded.
    // The third is isSound, and the last two are the repeated batch, whose values are on disk by
    // then.
    EXPECT_EQ(durable, (std::vector<bool>{false, false, true, true, true}));

    store.open(dir);
    EXPECT_TRUE(store.getBool("isFirstTime"));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 1);
    EXPECT_TRUE(store.getBool("isSound"));
}

TEST_F(StoreTest, AFailedBackgroundWriteIsLoggedAndTheValuesGoWithTheNextChange) {
    std::vector<std::string> logs;
    eng::Observer::setSink([&](const std::string& ev, const eng::ObservedFields& fields) {
        if (ev == "log") logs.push_back(std::get<std::string>(fields[0].second));
    });
    fs::remove_all(dir);
    store.setAllInBackground({{"isFirstTime", true}});
    // The write runs apart from the caller, so its failure may not have been logged until this
    // returns.
    store.waitForBackgroundWrite();
    EXPECT_EQ(logs.size(), 1u) << testing::PrintToString(logs);
    EXPECT_TRUE(store.getBool("isFirstTime"));

    fs::create_directories(dir);
    // A set of another key is enough to carry isFirstTime along, as the whole document is written.
    EXPECT_TRUE(store.setBool("isSound", true));
    store.open(dir);
    EXPECT_TRUE(store.getBool("isFirstTime"));
    EXPECT_TRUE(store.getBool("isSound"));
}

TEST_F(StoreTest, ABatchIsOneWriteAndUnchangedValuesAreNoWrite) {
    std::vector<Store::Entry> start = {{"getPosterTurnIndex", 1}, {"isSound", true}};
    // With the two entries above this makes 32 values, which must still cost a single write.
    for (int i = 1; i <= 30; ++i) start.push_back({"V4VC_PlayVideo" + std::to_string(i), false});
    EXPECT_TRUE(store.setAll(start));
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_TRUE(store.setAll(start));  // the next start: nothing changed
    EXPECT_TRUE(store.setBool("isSound", true));
    EXPECT_TRUE(store.setBool("V4VC_PlayVideo7", false));
    EXPECT_EQ(store.writeCount(), 1);
    // The same value under another type is a change.
    EXPECT_TRUE(store.setInt("isSound", 1));
    // Bool true and int 1 are not treated as equal, so the type change brings the count from 1 to
    // 2.
    EXPECT_EQ(store.writeCount(), 2);

    store.open(dir);
    EXPECT_EQ(store.getInt("isSound"), 1);
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 1);
    EXPECT_TRUE(store.has("V4VC_PlayVideo30"));
    EXPECT_FALSE(store.getBool("V4VC_PlayVideo30", true));
}

TEST_F(StoreTest, LeftoverTemporariesNeverBlockASave) {
    // An older version's fixed temporary name, left as a folder with something in it, and a
    // temporary file of a write that was killed.
    fs::create_directories(dir + "/settings.json.tmp/inside");
    std::ofstream(dir + "/settings.json.tmp/inside/file") << "x";
    std::ofstream(dir + "/settings.json.tmp-Ab12Cd") << "{\"isSound\": tr";
    // An unrelated file in the same directory, which clearing out temporaries must leave alone.
    std::ofstream(dir + "/moregame.json") << "kept";
    store.open(dir);
    EXPECT_FALSE(fs::exists(dir + "/settings.json.tmp"));
    EXPECT_FALSE(fs::exists(dir + "/settings.json.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir + "/moregame.json"));
    EXPECT_TRUE(store.setBool("isSound", true));
    store.open(dir);
    EXPECT_TRUE(store.getBool("isSound"));
    // After a successful save only the two real files may remain, so the save has left no
    // temporary of its own either.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename() == "settings.json" ||
                    entry.path().filename() == "moregame.json")
            << entry.path();
}

}  // namespace
