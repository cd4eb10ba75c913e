// The particle files: the property-list reader, the emitter configuration and the picture
// embedded in the file.
#include "FuzzInput.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleTextures.h"
#include "engine/particles/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto list = eng::PropertyList::parse(asText(data, size));
    if (!list) return 0;
    auto config = eng::ParticleConfig::fromPropertyList(*list);
    if (!config) return 0;
    FUZZ_CHECK(config->maxParticles >= 0 && config->maxParticles <= 100000);
    if (!config->textureImageData.empty())
        eng::ParticleTextures::unpackEmbedded(config->textureImageData);
    return 0;
}
