// Text and names crossing into the Java VM: UTF-8 to UTF-16 and back, and native-method names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/jni/JniNames.h"
#include "platform/jni/JniText.h"
#include "platform/jni/Utf16.h"

namespace {

using platform::JniNames;
using platform::Utf16;

// Every row is checked in both directions, so the table may hold only well-formed text. The emoji
// is U+1F95E: less 0x10000 it leaves 0xF95E, whose top ten bits (0x3E) give d83e and low ten
// (0x15E) dd5e. The row with a nul passes its length, since a plain literal would end at the nul.
TEST(Utf16, RoundTripsTextOutsideTheBasicPlane) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ascii", "closeApp", u"closeApp"},
        {"empty", "", u""},
        {"latin", "Zo\xc3\xab", u"Zo\u00eb"},
        {"cjk", "\xe6\x97\xa5\xe6\x9c\xac", u"\u65e5\u672c"},
        {"emoji as a surrogate pair", "\xf0\x9f\xa5\x9e", u"\xd83e\xdd5e"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8);
    }
}

// Checked one way only, as the replaced bytes can't be had back. A broken sequence gives one
// U+FFFD however many bytes it has (four for f4 90 80 80), and the byte that interrupts it is
// kept, like the z after f0 9f.
TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    const std::u16string r = u"\ufffd";
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"stray continuation", "a\x80z", u"a" + r + u"z"},
        {"truncated at the end", "a\xe6\x97", u"a" + r},
        {"truncated before ascii",
         "\xf0\x9f"
         "z",
         r + u"z"},
        {"overlong slash", "\xc0\xaf", r},
        {"encoded surrogate", "\xed\xa0\x80", r},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", r},
        {"invalid lead", "\xff", r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16);
    }
    EXPECT_EQ(Utf16::toUtf8(u"a\xd83e"), "a\xef\xbf\xbd");  // a lone high surrogate
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    EXPECT_EQ(Utf16::toUtf8(u"\xdd5e"
                            "b"),
              "\xef\xbf\xbd"
              "b");  // a lone low one
}

TEST(JniText, LoggedTextsKeepTheirNulsAndStopAfterTheCap) {
    struct Case {
        const char* name;
        std::string text;
        // Counts bytes after escaping, without the suffix: "abc" and a nul escape to five bytes,
        // so a cap of 4 cuts, while the suffix still gives the original 4.
        size_t cap;
        std::string logged;
    } cases[] = {
        {"short", "no ad network", 16, "no ad network"},
        {"nul inside", std::string("before\0after", 12), 64, "before\\0after"},
        {"nul at the end", std::string("x\0", 2), 64, "x\\0"},
        {"cut", "abcdefgh", 4, "abcd... (8 bytes)"},
        // Never half a character: the three bytes of U+65E5 go whole or not at all.
        {"cut before a character",
         "ab\xe6\x97\xa5"
         "cd",
         4, "ab... (7 bytes)"},
        {"an escaped nul is never split", std::string("abc\0", 4), 4, "abc... (4 bytes)"},
        {"exactly the cap", "abcd", 4, "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::JniText::forLog(c.text, c.cap), c.logged);
    }
    // Uses the default cap; the 32 leaves room for the suffix, here 19 characters.
    std::string huge(1 << 20, 'x');
    EXPECT_LE(platform::JniText::forLog(huge).size(), platform::JniText::kMaxLogged + 32);
}

// The header javac -h wrote for tests/jvm/naming: each declared symbol.
std::set<std::string> javacSymbols() {
    std::set<std::string> symbols;
    for (const auto& entry : std::filesystem::directory_iterator(JNI_NAMING_HEADERS)) {
        std::ifstream in(entry.path());
        std::string line;
        const std::string mark = "JNICALL ";
        while (std::getline(in, line)) {
            auto at = line.find(mark);
            // The symbol is taken up to the line's end, which relies on javac putting the
            // parameter list on the next line.
            if (line.rfind("JNIEXPORT", 0) == 0 && at != std::string::npos)
                symbols.insert(line.substr(at + mark.size()));
        }
    }
    return symbols;
}

TEST(JniNames, AgreeWithTheHeadersJavacDerives) {
    const std::string cls = "odd_pkg/naming/Naming_Fixture";
    const char* methods[] = {"under_score", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "$dollar",
                             "plain9"};
    std::set<std::string> ours;
    for (const char* m : methods) ours.insert(JniNames::nativeMethodSymbol(cls, m));
    // Compares whole sets, so a native method added to the fixture must be added to the list above
    // too.
    EXPECT_EQ(ours, javacSymbols());
}

}  // namespace
