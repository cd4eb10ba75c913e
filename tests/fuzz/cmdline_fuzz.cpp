// The executable's command line: one argument a line of the input.
#include <sstream>
#include <vector>

#include "FuzzInput.h"
#include "app/CommandLine.h"

// Splits the input at newlines into arguments behind a fixed program name, at most 64 in all, and
// checks the parsed ranges only when no error was reported.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"pancake"};
    std::istringstream in(asText(data, size));
    for (std::string arg; args.size() < 64 && std::getline(in, arg);) args.push_back(arg);
    // These pointers lead into the strings of args, so args must not grow from here on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    CommandLine c = CommandLine::parse(static_cast<int>(args.size()), argv.data());
    if (!c.error.empty()) return 0;
    FUZZ_CHECK(c.game.width >= 64 && c.game.width <= 8192);
    FUZZ_CHECK(c.game.height >= 64 && c.game.height <= 8192);
    FUZZ_CHECK(c.seconds >= 0 && c.seconds <= 24 * 3600);
    return 0;
}
