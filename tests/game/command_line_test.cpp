// The executable's flags: where the data folder is, by default and when given relative.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "pancake");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, UserDataDirFollowsXdgThenHome) {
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
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    const struct {
        std::vector<std::string> args;
        std::string dataDir;
    } cases[] = {
        {{}, "/data/xdg/pancake"},
        {{"--size", "1024x768"}, "/data/xdg/pancake"},
        {{"--headless"}, ""},
        {{"--no-gl"}, ""},
        {{"--scenario", "play.txt"}, ""},
        {{"--data-dir", "/var/kid"}, "/var/kid"},
        {{"--headless", "--data-dir", "/var/kid/./saves/"}, "/var/kid/saves/"},
    };
    for (const auto& c : cases) {
        CommandLine cl = parse(c.args);
        ASSERT_EQ(cl.error, "");
        EXPECT_EQ(cl.game.dataDir, c.dataDir) << testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, RelativeDataDirIsFixedWhereTheGameStarted) {
    std::string expected = (std::filesystem::current_path() / "saves").string();
    for (const char* given : {"saves", "./saves", "saves/../saves"})
        EXPECT_EQ(parse({"--headless", "--data-dir", given}).game.dataDir, expected) << given;
}

// Numbers are read strictly: an exponent, a sign where none belongs, a value out of range or
// trailing text is an error, not a guess.
TEST(CommandLineTest, SizesSeedsAndSecondsAreReadStrictly) {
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
    uint32_t a = parse({"--headless"}).game.seed, b = parse({"--headless"}).game.seed;
    EXPECT_NE(a, b);
    EXPECT_EQ(parse({"--headless", "--seed", "1"}).game.seed, 1u);
    EXPECT_EQ(parse({"--seed", "0"}).game.seed, 0u);
}

}  // namespace
