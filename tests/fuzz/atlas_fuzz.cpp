// The texture atlas of a skeleton: its text and the texture coordinates of every region.
#include "FuzzInput.h"
#include "engine/skeleton/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto atlas = eng::TextureAtlas::parse(asText(data, size));
    if (!atlas) return 0;
    for (const auto& region : atlas->regions()) {
        FUZZ_CHECK(region.index >= -1);
        eng::Vec2 uv[4];
        atlas->regionUVs(region, uv);
    }
    return 0;
}
