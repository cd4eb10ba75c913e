/*
 * Finds quoted asset names in C++ text with one regular expression, and turns names holding %d
 * into patterns. scan walks the folders below root and hands each source file's text to scanText,
 * which works line by line so that a hit carries its line number. familyPattern stands apart from
 * both and works on one literal's text.
 */
#include "SourceLiterals.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace assetcheck {

namespace fs = std::filesystem;

namespace {

bool isSourceFile(const fs::path& path) {
    // The comparison is case-sensitive, so a file ending in .CPP is passed over.
    static const std::set<std::string> kExtensions{".cpp", ".cc", ".cxx", ".h", ".hpp", ".inl"};
    return kExtensions.contains(path.extension().string());
}

}  // namespace

std::vector<SourceLiteral> SourceLiterals::scanText(const std::string& text,
                                                    const std::string& file) {
    // Group 1 is the name without its quotes. Backslashes are excluded, so a literal with an
    // escape sequence before the extension is not found.
    static const std::regex literal(R"re("([^"\\\n]*\.(?:png|mp3|plist|json|atlas|ttf|TTF))")re");
    std::vector<SourceLiteral> found;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
            found.push_back({(*it)[1].str(), file, number});
    }
    return found;
}

std::vector<SourceLiteral> SourceLiterals::scan(const std::string& root,
                                                const std::vector<std::string>& folders) {
    std::vector<SourceLiteral> found;
    for (const auto& folder : folders) {
        const fs::path dir = fs::path(root) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !isSourceFile(entry.path())) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const auto relative = fs::relative(entry.path(), root).string();
            for (auto& literal : scanText(text.str(), relative)) found.push_back(literal);
        }
    }
    return found;
}

// Escapes regex characters and puts a digit run in place of %d: "fW_%d.plist" gives
// fW_[0-9]+\.plist. A width breaks the match: "a%02d.png" holds no "%d" and gives an empty string.
std::string SourceLiterals::familyPattern(const std::string& literal) {
    if (literal.find("%d") == std::string::npos) return "";
    std::string pattern;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '%' && i + 1 < literal.size() && literal[i + 1] == 'd') {
            pattern += "[0-9]+";
            ++i;
        } else if (c == '%') {
            return "";  // another conversion: not a family of names we can expand
        } else {
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
            pattern += c;
        }
    }
    return pattern;
}

}  // namespace assetcheck
