// Every file of the manifest ships in resources/ and is what the game can load.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "AssetChecks.h"
#include "Manifest.h"

namespace assetcheck {

// Test names and messages show the file, not the bytes of the entry.
void PrintTo(const ManifestEntry& entry, std::ostream* os) {
    *os << entry.name;
}

namespace {

const Manifest& manifest() {
    static const Manifest m = Manifest::load(ASSET_MANIFEST);
    return m;
}

TEST(Manifest, ReadsWithoutProblems) {
    EXPECT_TRUE(manifest().problems.empty()) << ::testing::PrintToString(manifest().problems);
    EXPECT_FALSE(manifest().entries.empty());
}

TEST(Manifest, LoopsAreSoundsAndSizesArePictures) {
    for (const auto& entry : manifest().entries) {
        const bool mp3 = entry.name.ends_with(".mp3");
        EXPECT_TRUE(!entry.loop || mp3) << entry.name << " is marked as a loop";
        EXPECT_TRUE(!entry.seconds || mp3) << entry.name << " has a length but is no sound";
        EXPECT_TRUE(!entry.size || entry.name.ends_with(".png")) << entry.name << " has a size";
    }
}

class ManifestFile : public ::testing::TestWithParam<ManifestEntry> {};

TEST_P(ManifestFile, ShipsAndLoads) {
    const AssetChecks checks(ASSET_RESOURCES_DIR);
    for (const auto& problem : checks.check(GetParam())) ADD_FAILURE() << problem;
}

std::string testName(const ::testing::TestParamInfo<ManifestEntry>& info) {
    std::string name;
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_line" + std::to_string(info.param.line);  // stays unique after the mangling
}

INSTANTIATE_TEST_SUITE_P(Resources, ManifestFile, ::testing::ValuesIn(manifest().entries),
                         testName);

}  // namespace
}  // namespace assetcheck
