// Every asset file name the game's code quotes ships in resources/ and is in the manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "AssetChecks.h"
#include "Manifest.h"
#include "SourceLiterals.h"

namespace assetcheck {
namespace {

// Files the game writes or downloads at run time; they never ship.
const std::set<std::string> kRuntimeFiles{"RenderedImage.jpg", "webPoster%d.png", "moregame.json",
                                          "bannerFile.json", "singlegame.json"};
const std::vector<std::string> kGameFolders{"app", "scenes", "alerts", "promo"};

// Quoted text that ends like a file name but names none: a bare suffix that code appends to a
// computed name ("...", ".png"), a usage text with a placeholder ("shot FILE.png"), or what the
// executable writes into its output folder ("out/...").
bool namesNoFile(const std::string& text) {
    static const std::regex placeholder(R"(.*\s[A-Z]{3,}\.\w+)");
    return text.starts_with('.') || text.starts_with("out/") || std::regex_match(text, placeholder);
}

TEST(SourceAssets, EveryQuotedAssetShips) {
    const Manifest manifest = Manifest::load(ASSET_MANIFEST);
    const AssetChecks checks(ASSET_RESOURCES_DIR);
    const auto literals = SourceLiterals::scan(ASSET_SOURCE_ROOT, kGameFolders);
    const bool anyFolder = std::any_of(kGameFolders.begin(), kGameFolders.end(), [](auto& f) {
        return std::filesystem::is_directory(std::filesystem::path(ASSET_SOURCE_ROOT) / f);
    });
    EXPECT_TRUE(!anyFolder || !literals.empty()) << "the game's sources quote no asset at all";
    for (const auto& literal : literals) {
        if (kRuntimeFiles.contains(literal.text) || literal.text.find("://") != std::string::npos ||
            namesNoFile(literal.text))
            continue;
        const std::string where =
            literal.file + ":" + std::to_string(literal.line) + " quotes \"" + literal.text + "\"";
        if (literal.text.find('%') == std::string::npos) {
            EXPECT_TRUE(checks.exists(literal.text)) << where << ", missing from resources/";
            EXPECT_NE(manifest.find(literal.text), nullptr) << where << ", not in the manifest";
            continue;
        }
        const std::string pattern = SourceLiterals::familyPattern(literal.text);
        if (pattern.empty()) continue;  // a conversion other than %d: cannot be expanded
        const std::regex family(pattern);
        int members = 0;
        for (const auto& entry : manifest.entries) {
            if (!std::regex_match(entry.name, family)) continue;
            ++members;
            EXPECT_TRUE(checks.exists(entry.name))
                << where << ", its member " << entry.name << " is missing from resources/";
        }
        EXPECT_GT(members, 0) << where << ", and the manifest has no member of that family";
    }
}

}  // namespace
}  // namespace assetcheck
