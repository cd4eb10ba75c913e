// The shared library as a plain program opens it: SDL_main found by name, headless runs through
// it one after another in the same process (a phone keeps its process between runs), and its
// exit codes passed through. Without a VM the desktop stand-in is the host.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SdlMain = int (*)(int, char**);

int runMain(SdlMain start, std::vector<std::string> words) {
    words.insert(words.begin(), "app_process");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return start(int(words.size()), argv.data());
}

TEST(SharedLibrary, SdlMainRunsHeadlessScenariosOneAfterAnother) {
    void* library = dlopen(PANCAKE_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto start = reinterpret_cast<SdlMain>(dlsym(library, "SDL_main"));
    ASSERT_NE(start, nullptr) << dlerror();
    // Nothing but the exported names is visible: the game's own symbols stay inside.
    EXPECT_EQ(dlsym(library, "_ZN9GameStart3runEiPPcRK9StartHost"), nullptr);

    const std::string scenario = TEST_SOURCE_DIR "/scenarios/exit_alert.txt";
    const struct {
        const char* name;
        std::vector<std::string> words;
        int code;
    } runs[] = {
        {"a scenario", {"--headless", "--scenario", scenario}, 0},
        {"the same again", {"--no-gl", "--scenario", scenario}, 0},
        {"a scenario that fails", {"--no-gl", "--scenario", TEST_SOURCE_DIR "/no/such.txt"}, 1},
        {"wrong words", {"--no-such-flag"}, 2},
        {"one more after them", {"--no-gl", "--scenario", scenario}, 0},
    };
    for (const auto& run : runs) EXPECT_EQ(runMain(start, run.words), run.code) << run.name;
    dlclose(library);
}

}  // namespace
