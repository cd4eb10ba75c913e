#pragma once

#include <string>
#include <vector>

namespace assetcheck {

struct SourceLiteral {
    std::string text;  // the quoted file name, e.g. "screen1_bowl_back.png" or "fW_%d.plist"
    std::string file;  // source file it was found in
    int line = 0;
};

// Quoted asset file names ("....png", ".mp3", ".plist", ".json", ".atlas", ".ttf"/".TTF") in the
// C++ sources under the given folders of root; folders that do not exist are skipped.
class SourceLiterals {
  public:
    static std::vector<SourceLiteral> scan(const std::string& root,
                                           const std::vector<std::string>& folders);
    static std::vector<SourceLiteral> scanText(const std::string& text, const std::string& file);

    // A printf pattern with %d (and no other conversion) as a regular expression over names;
    // empty for a literal without %d.
    static std::string familyPattern(const std::string& literal);
};

}  // namespace assetcheck
