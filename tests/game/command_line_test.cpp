// The executable's flags: where the data folder is, by default and when given relative, how
// values are read, and that --help and the README offer the same flags.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not survive a change to the environment. A null value removes the variable for the scope,
    // which is not the same as setting it to "".
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable was not set before, so it is removed again rather than left
    // behind as an empty string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// Runs the parser as main would, with a program name in front. The arguments come by value because
// argv needs writable characters, and the name goes in before any pointer is taken, as inserting
// moves the strings.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "pancake");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, UserDataDirFollowsXdgThenHome) {
    // The first folder counts only as an absolute path: null, "" and "relative/xdg" all fall back
    // to .local/share under the home folder. With no usable home either, the answer is an empty
    // string.
    const struct {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/data/xdg", "/home/kid", "/data/xdg/pancake"},
        {nullptr, "/home/kid", "/home/kid/.local/share/pancake"},
        {"", "/home/kid", "/home/kid/.local/share/pancake"},
        {"relative/xdg", "/home/kid", "/home/kid/.local/share/pancake"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::userDataDir(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(CommandLineTest, WindowRemembersInTheUserFolderHeadlessStartsAfresh) {
    // Pins the variable so that the expected default does not depend on the machine running the
    // test.
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    // A scenario keeps the folder empty even when --window shows it, so a replay does not start
    // from a player's saves. A named folder wins in both modes and is tidied: "/var/kid/./saves/"
    // becomes "/var/kid/saves/", its last slash kept.
    const struct {
        std::vector<std::string> args;
        std::string dataDir;
    } cases[] = {
        {{}, "/data/xdg/pancake"},
        {{"--size", "1024x768"}, "/data/xdg/pancake"},
        {{"--headless"}, ""},
        {{"--no-gl"}, ""},
        {{"--scenario", "play.txt"}, ""},
        {{"--scenario", "play.txt", "--window"}, ""},
        {{"--data-dir", "/var/kid"}, "/var/kid"},
        {{"--headless", "--data-dir", "/var/kid/./saves/"}, "/var/kid/saves/"},
    };
    for (const auto& c : cases) {
        CommandLine cl = parse(c.args);
        ASSERT_EQ(cl.error, "");
        EXPECT_EQ(cl.game.dataDir, c.dataDir) << testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, AScenarioPlaysInAWindowOnlyWhenAsked) {
    CommandLine windowed = parse({"--scenario", "play.txt", "--window"});
    EXPECT_EQ(windowed.error, "");
    EXPECT_FALSE(windowed.headless);
    EXPECT_TRUE(windowed.game.silentAudio);
    EXPECT_TRUE(parse({"--scenario", "play.txt"}).headless);
    // --window needs a scenario and contradicts both --headless and --no-gl. Just the flag's name
    // is looked for in the message, so the wording around it may change.
    for (auto args :
         std::vector<std::vector<std::string>>{{"--window"},
                                               {"--window", "--headless", "--scenario", "a"},
                                               {"--window", "--no-gl", "--scenario", "a"}})
        EXPECT_NE(parse(args).error.find("--window"), std::string::npos)
            << testing::PrintToString(args);
}

TEST(CommandLineTest, RelativeDataDirIsFixedWhereTheGameStarted) {
    // All three spellings must come out as one absolute path, which still points to the same
    // folder if the process changes directory later.
    std::string expected = (std::filesystem::current_path() / "saves").string();
    for (const char* given : {"saves", "./saves", "saves/../saves"})
        EXPECT_EQ(parse({"--headless", "--data-dir", given}).game.dataDir, expected) << given;
}

// Numbers are read strictly: an exponent, a sign where none belongs, a value out of range or
// trailing text is an error, not a guess.
TEST(CommandLineTest, SizesSeedsAndSecondsAreReadStrictly) {
    // Some rows are well formed but out of range: 32x32 is too small, and 4294967296 is one more
    // than 32 unsigned bits hold. The last row leaves the value out altogether.
    const std::vector<std::vector<std::string>> kBad = {
        {"--size", "1e3x800"},
        {"--size", "768x"},
        {"--size", "768x1024x2"},
        {"--size", "32x32"},
        {"--size", "99999999999x1024"},
        {"--seed", "12abc"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seconds", "inf"},
        {"--seconds", "1e3"},
        {"--seconds", "-5"},
        {"--seconds"},
    };
    for (const auto& args : kBad) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_FALSE(parse(args).error.empty());
    }
    // The seed here is the largest that fits in 32 unsigned bits, the accepted neighbour of the
    // refused one above.
    CommandLine good = parse({"--size", "1080x1920", "--seed", "4294967295", "--seconds", "2.5"});
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.game.width, 1080);
    EXPECT_EQ(good.game.height, 1920);
    EXPECT_EQ(good.game.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(good.seconds, 2.5);
}

}  // namespace

namespace {

TEST(CommandLineTest, TheGrownUpsGateIsOffUnlessAsked) {
    EXPECT_FALSE(parse({"--headless"}).game.parentalGate);
    EXPECT_TRUE(parse({"--headless", "--parental-gate"}).game.parentalGate);
    EXPECT_TRUE(parse({"--parental-gate"}).error.empty());
}

// Without --seed every start draws other numbers; with it, a run can be played again.
TEST(CommandLineTest, TheSeedComesFromTheClockUnlessGiven) {
    // The two parses run back to back, so the clock reading behind the seed must be fine enough to
    // differ between them; whole seconds would mostly give equal seeds.
    uint32_t a = parse({"--headless"}).game.seed, b = parse({"--headless"}).game.seed;
    EXPECT_NE(a, b);
    EXPECT_EQ(parse({"--headless", "--seed", "1"}).game.seed, 1u);
    // Zero is a seed like any other and must not be taken to mean that none was given.
    EXPECT_EQ(parse({"--seed", "0"}).game.seed, 0u);
}

}  // namespace

namespace {

// Every --flag written in a text, once each, in order.
std::vector<std::string> flagsIn(const std::string& text) {
    std::vector<std::string> flags;
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        size_t end = at + 2;
        // The cast matters because islower and isdigit are undefined for negative values, which
        // bytes of non-ASCII text can be where char is signed.
        while (end < text.size() &&
               (std::islower(static_cast<unsigned char>(text[end])) ||
                std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-'))
            ++end;
        std::string flag = text.substr(at, end - at);
        // A bare "--" before a space has length 2 and names no flag.
        if (flag.size() > 2 && std::find(flags.begin(), flags.end(), flag) == flags.end())
            flags.push_back(flag);
        // The loop adds 2 before it searches again, so this resumes at end. For "--size N" at 0,
        // end is 6, at becomes 4 and the next search starts at 6.
        at = end - 2;
    }
    return flags;
}

// The README's section on the executable, from its heading to the next one.
std::string readmeSection(const std::string& heading) {
    // If the file cannot be opened the text stays empty, no heading is found and the caller gets
    // an empty section.
    std::ifstream file(std::string(TEST_SOURCE_DIR) + "/../README.md");
    std::stringstream all;
    all << file.rdbuf();
    std::string text = all.str();
    // The newlines on both sides demand a whole heading line, so a longer heading that starts with
    // the same words does not match.
    size_t from = text.find("\n## " + heading + "\n");
    if (from == std::string::npos) return {};
    // Starting one past from keeps the search from finding this same heading again. Deeper
    // headings such as "### " do not end the section.
    size_t to = text.find("\n## ", from + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(CommandLineTest, TheReadmeAndHelpNameTheSameFlags) {
    std::string readme = readmeSection("The executable");
    ASSERT_FALSE(readme.empty()) << "README.md has no section \"## The executable\"";
    std::vector<std::string> documented = flagsIn(readme), offered = flagsIn(CommandLine::usage());
    // set_difference needs sorted ranges, while flagsIn returns flags in the order of the text.
    std::sort(documented.begin(), documented.end());
    std::sort(offered.begin(), offered.end());
    std::vector<std::string> onlyReadme, onlyHelp;
    std::set_difference(documented.begin(), documented.end(), offered.begin(), offered.end(),
                        std::back_inserter(onlyReadme));
    std::set_difference(offered.begin(), offered.end(), documented.begin(), documented.end(),
                        std::back_inserter(onlyHelp));
    EXPECT_TRUE(onlyReadme.empty()) << "in the README only: " << testing::PrintToString(onlyReadme);
    EXPECT_TRUE(onlyHelp.empty()) << "in --help only: " << testing::PrintToString(onlyHelp);
}

// What --help offers, the command line takes (with a value where it wants one).
TEST(CommandLineTest, EveryFlagInTheHelpIsTaken) {
    // A flag that takes a value needs a row here once the help names it, or the test stops with
    // "no sample value".
    const std::map<std::string, std::string> kValues = {
        {"--size", "1024x768"},     {"--data-dir", "some/folder"}, {"--feed", "http://127.0.0.1:9"},
        {"--scenario", "demo.txt"}, {"--trace", "trace.jsonl"},    {"--seed", "7"},
        {"--seconds", "2.5"},
    };
    // Flags that only make sense beside another one.
    const std::map<std::string, std::vector<std::string>> kCompanions = {
        {"--window", {"--scenario", "demo.txt"}},
    };
    std::vector<std::string> offered = flagsIn(CommandLine::usage());
    // Guards against a help text in which hardly a flag is found, when the loop below would pass
    // having checked next to nothing.
    ASSERT_GE(offered.size(), 10u);
    for (const auto& flag : offered) {
        SCOPED_TRACE(flag);
        auto companion = kCompanions.find(flag);
        if (companion != kCompanions.end()) {
            std::vector<std::string> words = companion->second;
            words.insert(words.begin(), flag);
            EXPECT_EQ(parse(words).error, "");
            continue;
        }
        // The flag is tried alone first, and the exact error text tells whether it wants a value:
        // "--size needs a value" leads to a second parse with 1024x768. If the parser's wording
        // changes, this comparison must change with it.
        CommandLine alone = parse({flag});
        if (alone.error == flag + " needs a value") {
            auto value = kValues.find(flag);
            ASSERT_NE(value, kValues.end()) << "no sample value for " << flag;
            EXPECT_EQ(parse({flag, value->second}).error, "");
        } else {
            EXPECT_EQ(alone.error, "");
        }
    }
}

// A host's own data folder (the phone's storage) stands in only where none was named: the window's
// default folder is not a named one.
TEST(CommandLineTest, ADataFolderCountsAsGivenOnlyWhenNamed) {
    EXPECT_FALSE(parse({}).dataDirGiven);
    EXPECT_FALSE(parse({"--headless"}).dataDirGiven);
    EXPECT_TRUE(parse({"--data-dir", "some/folder"}).dataDirGiven);
}

// The default is checked for a plain start and a headless one, since the two differ in other
// defaults such as the data folder.
TEST(CommandLineTest, LinksOpenInTheBrowserOnlyWhenAsked) {
    EXPECT_FALSE(parse({}).game.openLinks);
    EXPECT_FALSE(parse({"--headless"}).game.openLinks);
    EXPECT_TRUE(parse({"--open-links"}).game.openLinks);
}

}  // namespace
