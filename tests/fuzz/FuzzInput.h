#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// What every fuzz target shares: the input as text, and a check that stops the run (a finding,
// for the fuzzer and for the corpus replay alike) when a property of the code under test fails.
inline std::string asText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// A folder of its own for the targets that need files, made once and removed at exit (kept on the
// heap: it outlives static destruction, when the exit handler runs).
inline const std::string& fuzzScratchDir() {
    static const std::string* const dir = [] {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "pancake-fuzz-XXXXXX").string();
        auto* made = new std::string(mkdtemp(pattern.data()));
        std::atexit([] { std::filesystem::remove_all(fuzzScratchDir()); });
        return made;
    }();
    return *dir;
}
