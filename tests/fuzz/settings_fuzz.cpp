// The stored-settings file as the game finds it at start: read, or set aside when damaged.
#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "engine/Store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzzScratchDir();
    std::ofstream(dir + "/settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto& store = eng::Store::instance();
    store.open(dir);
    for (const char* key : {"isFirstTime", "isSound", "getPosterTurnIndex", "webPosterGameLink1"}) {
        store.getBool(key);
        store.getInt(key);
        store.getString(key);
    }
    // Read, or set aside: never left where the next start would trip over it again.
    bool kept = fs::exists(dir + "/settings.json");
    bool setAside = fs::exists(dir + "/settings.json.damaged-1");
    FUZZ_CHECK(kept != setAside);
    store.open("");
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    return 0;
}
