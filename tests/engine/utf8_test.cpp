// Text from outside: malformed UTF-8 becomes one U+FFFD per maximal ill-formed subpart, and a JSON
// text ends where its parser stops reading.
#include <gtest/gtest.h>

#include "engine/JsonReader.h"
#include "engine/Utf8.h"

namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(Utf8, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"valid text is kept as it is", "Caf\xC3\xA9 \xF0\x9F\xA5\x9E",
         "Caf\xC3\xA9 \xF0\x9F\xA5\x9E"},
        // The standard's own example: a, F1 80 80, E1 80, C2, b, 80, c, 80, BF, d.
        {"the standard's example",
         "a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         "a" + kFFFD + kFFFD + kFFFD + "b" + kFFFD + "c" + kFFFD + kFFFD + "d"},
        {"stray continuation bytes, one each", "\x80\x80\x80", kFFFD + kFFFD + kFFFD},
        {"a sequence cut off at the end", "ab\xE2\x82", "ab" + kFFFD},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF", kFFFD + kFFFD + kFFFD + kFFFD + kFFFD},
        {"surrogates", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
        {"bytes that start nothing", "\xFE\xFF", kFFFD + kFFFD},
        {"a replacement character already there", kFFFD, kFFFD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::Utf8::repaired(c.in), c.out);
        EXPECT_TRUE(eng::Utf8::isValid(eng::Utf8::repaired(c.in)));
        EXPECT_EQ(eng::Utf8::isValid(c.in), c.in == c.out);
    }
}

TEST(Utf8, CutsByCodePointsAndNeverSplitsOne) {
    EXPECT_EQ(eng::Utf8::firstCodePoints("\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA5\x9Ex", 3),
              "\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA5\x9E");
    EXPECT_EQ(eng::Utf8::firstCodePoints("abc", 10), "abc");
    EXPECT_EQ(eng::Utf8::decode("a\xC3\xA9\x80"), (std::u32string{U'a', 0xE9, 0xFFFD}));
}

TEST(JsonReader, TheNestingCheckEndsAtTheNulWhereTheParserStops) {
    // The parser reads a text up to its first NUL; what lies past it is no part of the document.
    std::string text = "{\"a\":1}" + std::string(1, '\0') + std::string(100, '[');
    rapidjson::Document doc;
    std::string error;
    ASSERT_TRUE(eng::JsonReader::parse(text.data(), text.size(), doc, &error)) << error;
    EXPECT_EQ(doc["a"].GetInt(), 1);
    // Depth before the NUL still counts.
    std::string deep = std::string(40, '[') + std::string(40, ']') + std::string(1, '\0');
    EXPECT_FALSE(eng::JsonReader::parse(deep.data(), deep.size(), doc, &error));
}

}  // namespace
