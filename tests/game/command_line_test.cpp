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

}  // namespace
